/*
 * Builds the one-entry JSON contract that ties the in-app page's height to its key.
 */
#include "types/ClientInfo/DialogDescriptionObject/DescriptionInAppPage.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

const Json::Contract<DescriptionInAppPage>& DescriptionInAppPage::contract()
{
    using T = DescriptionInAppPage;
    using C = Json::Contract<T>;
    // Built on the first call and then reused; callers get a reference to this same object.
    static const C contract = C("DescriptionInAppPage", "Corvane.Types.ClientInfo.DialogDescriptionObject")
                                  .members({
                                      C::int32("height", &T::height),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
