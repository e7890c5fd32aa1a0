#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace Corvane::ViewModel::Ports {

// Modal message dialogs of the main window. Await on the UI thread; the task ends when the
// dialog has closed.
class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows title, text and the buttons in order; yields the index of the button pressed, -1
    // when the dialog was closed otherwise.
    virtual QCoro::Task<int> ShowMessage(QString title, QString text, QStringList buttons) = 0;
    // A text box (or, with password true, a box that hides what is typed) with "OK" and
    // "Cancel"; yields what was entered, a null text for "Cancel".
    virtual QCoro::Task<QString> AskText(QString title, QString text, bool password) = 0;
};

} // namespace Corvane::ViewModel::Ports
