#pragma once

#include "common/PageKinds.h"
#include "types/Base/BroadcastBaseItem.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>

#include <memory>

namespace Corvane::ViewModel {

class ActivePageModel;
class FrameNavigatorViewModel;
class ListPageNavigation;
class RecordPageNavigation;

// The tap on a list item or a group header of the radio, podcast and recordings pages: asks
// the page's view model for the item's target and opens the single page that fits the answer
// (a list answer was already built into the page). A header tap on the radio or podcast page
// takes the app-wide action lock for the whole navigation and frees it however it ends; while
// the lock is taken a header tap does nothing. Item taps do not look at the lock.
//
// Execute runs on by itself; a failing navigation is logged. deactivate() drops the view
// models, after which the command does nothing and cannot execute. UI thread only.
class NavigationGeneralListItemCommand : public QObject {
    Q_OBJECT

public:
    // None of the references is owned; the view models are those of one activation.
    NavigationGeneralListItemCommand(ActivePageModel* activePage, FrameNavigatorViewModel* frameNavigator,
                                     ListPageNavigation* radioNavigation, ListPageNavigation* podcastNavigation,
                                     RecordPageNavigation* recordNavigation, QObject* parent = nullptr);

    // True while the three page view models are set; the parameter is not looked at.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter) const;
    // A list item (std::shared_ptr<BroadcastBaseItem>) or a group
    // (std::shared_ptr<BroadcastHomeGroupStructure>); anything else does nothing.
    Q_INVOKABLE void Execute(const QVariant& parameter);
    void deactivate();

private:
    struct Targets {
        FrameNavigatorViewModel* frameNavigator;
        ListPageNavigation* radioNavigation;
        ListPageNavigation* podcastNavigation;
        RecordPageNavigation* recordNavigation;
    };

    static QCoro::Task<> NavigateItem(Targets targets, Common::ActivePageName page,
                                      std::shared_ptr<Types::Base::BroadcastBaseItem> item);
    static QCoro::Task<> NavigateHeader(Targets targets, Common::ActivePageName page,
                                        std::shared_ptr<Types::Base::BroadcastBaseItem> headerItem);

    ActivePageModel* activePage;
    FrameNavigatorViewModel* frameNavigator;
    ListPageNavigation* radioNavigation;
    ListPageNavigation* podcastNavigation;
    RecordPageNavigation* recordNavigation;
};

} // namespace Corvane::ViewModel
