/*
 * Gives radio list pages their JSON contract, which the shared list page template builds from a
 * name and a namespace.
 */
#include "types/Radio/BroadcastRadioListView.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioListView>& BroadcastRadioListView::contract()
{
    // The class adds no members of its own, so it lists none here.
    static const Json::Contract<BroadcastRadioListView> contract = pageContract("BroadcastRadioListView",
                                                                                "Corvane.Types.Radio");
    return contract;
}

} // namespace Corvane::Types::Radio
