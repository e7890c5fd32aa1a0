/*
 * Configures ItemNavigationCommand for radio stations; the base does the rest, from checking the
 * parameter to opening the page.
 */
#include "viewmodel/commands/NavigationRadioListItemCommand.h"

#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::ViewModel {

NavigationRadioListItemCommand::NavigationRadioListItemCommand(FrameNavigatorViewModel* frameNavigator,
                                                               ListPageNavigation* radioNavigation, QObject* parent)
    : ItemNavigationCommand(
        frameNavigator, radioNavigation, QStringLiteral("radio"), QStringLiteral("SingleRadioPage"),
        [](const Types::Base::BroadcastAnswer& answer) {
            // An answer without a station view makes this false, and the base then stays on the
            // current page.
            return answer.IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>();
        },
        parent)
{
}

} // namespace Corvane::ViewModel
