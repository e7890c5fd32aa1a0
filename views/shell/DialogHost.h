#pragma once

#include "platform/async/AsyncGate.h"
#include "viewmodel/ports/DialogService.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The dialog host of the main page: one modal dialog at a time, the others waiting in the
// order they were asked for. The markup shows what the properties say while `open` is set and
// calls finish() once when the user ends it: a button's index, or -1 when the dialog was closed
// otherwise. Enter chooses the default button, Escape the cancel button. What is typed into a
// box goes to the caller only; nothing here logs it. UI thread only; the tasks resume there.
class DialogHost : public QObject, public ViewModel::Ports::DialogService {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main page")
    Q_PROPERTY(bool open READ IsOpen NOTIFY dialogChanged)
    Q_PROPERTY(QString title READ Title NOTIFY dialogChanged)
    Q_PROPERTY(QString text READ Text NOTIFY dialogChanged)
    Q_PROPERTY(QStringList buttons READ Buttons NOTIFY dialogChanged)
    Q_PROPERTY(int defaultButton READ DefaultButton NOTIFY dialogChanged)
    Q_PROPERTY(int cancelButton READ CancelButton NOTIFY dialogChanged)
    Q_PROPERTY(Corvane::Views::DialogHost::Input input READ InputKind NOTIFY dialogChanged)
    // The dialogs asked for and not ended yet, the one shown included.
    Q_PROPERTY(int pending READ Pending NOTIFY pendingChanged)

public:
    enum class Input { None, Text, Password };
    Q_ENUM(Input)

    static inline const QString OK = QStringLiteral("OK");
    static inline const QString CANCEL = QStringLiteral("Cancel");

    explicit DialogHost(QObject* parent = nullptr);
    ~DialogHost() override;

    bool IsOpen() const { return open; }
    QString Title() const { return title; }
    QString Text() const { return text; }
    QStringList Buttons() const { return buttons; }
    int DefaultButton() const { return defaultButton; }
    int CancelButton() const { return cancelButton; }
    Input InputKind() const { return input; }
    int Pending() const { return pending; }

    // DialogService: the first button is the default, the last the cancel button.
    QCoro::Task<int> ShowMessage(QString title, QString text, QStringList buttons) override;
    QCoro::Task<QString> AskText(QString title, QString text, bool password) override;
    // A message dialog whose Enter and Escape buttons are given (-1: none).
    QCoro::Task<int> ShowCommands(QString title, QString text, QStringList buttons, int defaultIndex, int cancelIndex);

    // The markup ends the dialog shown; a call while none is shown does nothing.
    Q_INVOKABLE void finish(int button, const QString& entered);

Q_SIGNALS:
    void dialogChanged();
    void pendingChanged();
    void finished(int button);

private:
    struct Shown {
        int button = -1;
        QString entered;
    };
    QCoro::Task<Shown> Show(QString title, QString text, QStringList buttons, int defaultIndex, int cancelIndex,
                            Input input);
    void SetPending(int value);

    Platform::AsyncGate gate;
    bool open = false;
    QString title;
    QString text;
    QStringList buttons;
    int defaultButton = -1;
    int cancelButton = -1;
    Input input = Input::None;
    QString entered;
    int pending = 0;
};

} // namespace Corvane::Views
