#pragma once

#include "types/Base/BroadcastAnswer.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/commands/ListItemCommand.h"

#include <QCoroTask>
#include <QPointer>

namespace Corvane::ViewModel {

// The tap on an item of the radio or the podcast page: asks the page's view model for the
// item's target with the page's resource word and, when the answer holds the page's single
// view, opens the single page with the whole result. UI thread only.
class ItemNavigationCommand : public ListItemCommand {
    Q_OBJECT

public:
    using HoldsSingleView = bool (*)(const Types::Base::BroadcastAnswer& answer);

    // Not owned; the view models of one activation.
    ItemNavigationCommand(FrameNavigatorViewModel* frameNavigator, ListPageNavigation* navigation, QString resource,
                          QString pageName, HoldsSingleView holdsSingleView, QObject* parent);

    // True while the page's view model is set.
    bool CanExecute(const QVariant& parameter) const override;
    // Any list item.
    void Execute(const QVariant& parameter) override;
    void deactivate() override;

private:
    QCoro::Task<> Navigate(std::shared_ptr<Types::Base::BroadcastBaseItem> item);

    FrameNavigatorViewModel* frameNavigator;
    QPointer<ListPageNavigation> navigation;
    const QString resource;
    const QString pageName;
    const HoldsSingleView holdsSingleView;
};

} // namespace Corvane::ViewModel
