#pragma once

#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/commands/ListItemCommand.h"

#include <QPointer>

namespace Corvane::ViewModel {

// The tap on a saved file of the recordings page: opens "SingleLocalPage" when the recording
// tab's view model answers with exactly a local file page; synchronous. UI thread only.
class NavigationLocalListItemCommand final : public ListItemCommand {
    Q_OBJECT

public:
    // Not owned; the view models of one activation.
    NavigationLocalListItemCommand(FrameNavigatorViewModel* frameNavigator, RecordPageNavigation* recordNavigation,
                                   QObject* parent = nullptr);

    // True while the recording tab's view model is set.
    bool CanExecute(const QVariant& parameter) const override;
    // Any list item.
    void Execute(const QVariant& parameter) override;
    void deactivate() override;

private:
    FrameNavigatorViewModel* frameNavigator;
    QPointer<RecordPageNavigation> recordNavigation;
};

} // namespace Corvane::ViewModel
