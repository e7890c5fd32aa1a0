#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::ViewModel::Ports {
class DialogService;
}

namespace Corvane::ViewModel::Message {

// The app's one- and two-button questions and notices, shown through the dialog service the
// window installs. The answer is the index of the button chosen (0 or 1); a dialog closed
// without a choice answers -1, which every caller reads as a refusal.
//
// Threading: UI thread only; the caller resumes there.
class MessageShower {
public:
    MessageShower() = delete;

    // The window's dialogs; none takes them away. Not owned: the window outlives its pages.
    static void SetDialogService(Ports::DialogService* service);

    // An empty command1Text gives a single button; which button Enter chooses is the
    // service's concern. Throws std::runtime_error while no service is installed; a failure of
    // the dialog passes to the caller.
    static QCoro::Task<int> ShowMessageDialog(QString title, QString content, QString command0Text,
                                              QString command1Text = QString());
};

} // namespace Corvane::ViewModel::Message
