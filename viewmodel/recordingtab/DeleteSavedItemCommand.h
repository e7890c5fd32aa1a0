#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "viewmodel/RecordPageNavigation.h"

#include <QPointer>

#include <QCoroTask>
#include <QObject>
#include <QVariant>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {


// The delete action of a saved item: a downloaded episode (file type 3) goes to the downloads
// block, every other saved file to the recordings block, whose delete asks first; afterwards
// the page learns whether anything is left. Anything but a saved item does nothing.
//
// Execute runs on by itself; several deletes may run at once, each with its own question.
// deactivate() drops the view model, after which the command does nothing and cannot execute.
// UI thread only.
class DeleteSavedItemCommand : public QObject {
    Q_OBJECT

public:
    explicit DeleteSavedItemCommand(RecordPageNavigation* recordNavigation, QObject* parent = nullptr);

    // True while the view model is set; the parameter is not looked at.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter) const;
    // A list item (std::shared_ptr<BroadcastBaseItem>).
    Q_INVOKABLE void Execute(const QVariant& parameter);
    // What Execute runs, to await.
    QCoro::Task<> Delete(std::shared_ptr<Types::Base::BroadcastBaseItem> item);
    void deactivate();

private:
    QPointer<RecordPageNavigation> recordNavigation;
};

} // namespace Corvane::ViewModel::RecordingTab
