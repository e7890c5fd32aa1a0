/*
 * Turns one tap into a navigation that runs on after the call returns. Execute copies the view
 * model pointers and the active page into values, then starts NavigateItem for a list item or
 * NavigateHeader for a group. NavigateHeader runs the same NavigateItem inside the action lock.
 * NavigateItem asks the page's view model for an answer and opens a page when that answer holds
 * the matching single view. Both coroutines are static and take everything by value, so
 * deactivate() during a wait does not null the pointers they use.
 */
#include "viewmodel/NavigationGeneralListItemCommand.h"

#include "common/ActionLocker.h"
#include "platform/async/FireAndForget.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/RecordPageNavigation.h"

#include <QScopeGuard>

namespace Corvane::ViewModel {

using Common::ActivePageName;

NavigationGeneralListItemCommand::NavigationGeneralListItemCommand(
    ActivePageModel* activePage, FrameNavigatorViewModel* frameNavigator, ListPageNavigation* radioNavigation,
    ListPageNavigation* podcastNavigation, RecordPageNavigation* recordNavigation, QObject* parent)
    : QObject(parent), activePage(activePage), frameNavigator(frameNavigator), radioNavigation(radioNavigation),
      podcastNavigation(podcastNavigation), recordNavigation(recordNavigation)
{
}

bool NavigationGeneralListItemCommand::CanExecute(const QVariant&) const
{
    return radioNavigation && podcastNavigation && recordNavigation;
}

void NavigationGeneralListItemCommand::deactivate()
{
    // Clearing these three is enough to disable the command, since CanExecute needs all of them;
    // the active page and the frame navigator stay set.
    radioNavigation = nullptr;
    podcastNavigation = nullptr;
    recordNavigation = nullptr;
}

void NavigationGeneralListItemCommand::Execute(const QVariant& parameter)
{
    // CanExecute covers just the three page view models, so the other two pointers are tested here
    // before they are dereferenced.
    if (!CanExecute(parameter) || !activePage || !frameNavigator)
        return;
    const Targets targets{frameNavigator, radioNavigation, podcastNavigation, recordNavigation};
    // Read once at the tap: if the user changes page while the server answers, the branch for the
    // tapped page still handles the result.
    const ActivePageName page = activePage->ActivePage();
    if (parameter.canConvert<std::shared_ptr<Types::Base::BroadcastBaseItem>>()) {
        auto item = parameter.value<std::shared_ptr<Types::Base::BroadcastBaseItem>>();
        // A null item ends here as well and is not tried as a group.
        if (item)
            Platform::fireAndForget(NavigateItem(targets, page, std::move(item)),
                                    QStringLiteral("List item navigation"));
        return;
    }
    if (!parameter.canConvert<std::shared_ptr<BroadcastHomeGroupStructure>>())
        return;
    const auto group = parameter.value<std::shared_ptr<BroadcastHomeGroupStructure>>();
    // The lock is only looked at here and taken in NavigateHeader. On the recordings page a header
    // tap stops at the page test, while an item tap there still navigates.
    if (!group || !group->HeaderItem || (page != ActivePageName::RADIO && page != ActivePageName::PODCAST)
        || Common::ActionLocker::Instance().ActionsAreLocked())
        return;
    Platform::fireAndForget(NavigateHeader(targets, page, group->HeaderItem),
                            QStringLiteral("Group header navigation"));
}

QCoro::Task<>
NavigationGeneralListItemCommand::NavigateHeader(Targets targets, ActivePageName page,
                                                 std::shared_ptr<Types::Base::BroadcastBaseItem> headerItem)
{
    // Taken before the first wait, so a second header tap meanwhile finds actions locked.
    Common::ActionLocker::Instance().LockActions();
    // The guard lives in the coroutine frame, so it unlocks on a normal end and on an exception
    // from the navigation alike.
    const auto unlock = qScopeGuard([] { Common::ActionLocker::Instance().UnlockActions(); });
    // Awaited rather than started on its own; otherwise the guard would release the lock while the
    // request was still under way.
    co_await NavigateItem(targets, page, std::move(headerItem));
}

QCoro::Task<> NavigationGeneralListItemCommand::NavigateItem(Targets targets, ActivePageName page,
                                                             std::shared_ptr<Types::Base::BroadcastBaseItem> item)
{
    switch (page) {
    case ActivePageName::RADIO: {
        const auto navigation = co_await targets.radioNavigation->ItemNavigation(std::move(item),
                                                                                 QStringLiteral("radio"));
        // With a list answer the single view test fails, so no page is opened and the frame stays
        // where it is.
        if (navigation && navigation->answer
            && navigation->answer->IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>())
            targets.frameNavigator->NavigateTo(QStringLiteral("SingleRadioPage"), QVariant::fromValue(*navigation));
        break;
    }
    case ActivePageName::PODCAST: {
        const auto navigation = co_await targets.podcastNavigation->ItemNavigation(std::move(item),
                                                                                   QStringLiteral("podcast"));
        if (navigation && navigation->answer
            && navigation->answer->IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>())
            targets.frameNavigator->NavigateTo(QStringLiteral("EpisodePage"), QVariant::fromValue(*navigation));
        break;
    }
    case ActivePageName::RECORD: {
        // Nothing is awaited in this branch: the local item gives its result at once.
        const auto navigation = targets.recordNavigation->LocalItemFastPlayNavigation(std::move(item));
        if (navigation && navigation->answer
            && navigation->answer->IsSingleViewPresent<Types::Local::BroadcastLocalSingleFileEntity>())
            targets.frameNavigator->NavigateTo(QStringLiteral("SingleLocalPage"), QVariant::fromValue(*navigation));
        break;
    }
    default: break;
    }
}

} // namespace Corvane::ViewModel
