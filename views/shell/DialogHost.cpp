/*
 * Shows dialogs one at a time as awaitable tasks. ShowMessage, ShowCommands and AskText all end in
 * Show, which waits for its turn at the gate, publishes the dialog and sleeps until finish() emits
 * `finished`.
 */
#include "views/shell/DialogHost.h"

#include <QCoroSignal>
#include <QScopeGuard>

namespace Corvane::Views {

namespace {
// The empty text, never none: it holds storage.
QString emptyText()
{
    QString text;
    text.reserve(1);
    return text;
}
} // namespace

DialogHost::DialogHost(QObject* parent) : QObject(parent) {}

DialogHost::~DialogHost() = default;

QCoro::Task<int> DialogHost::ShowMessage(QString title, QString text, QStringList buttons)
{
    // Read before the list is moved away. With no buttons it is -1, which means no cancel button.
    const int last = int(buttons.size()) - 1;
    co_return co_await ShowCommands(std::move(title), std::move(text), std::move(buttons), 0, last);
}

QCoro::Task<int> DialogHost::ShowCommands(QString title, QString text, QStringList buttons, int defaultIndex,
                                          int cancelIndex)
{
    const Shown shown = co_await Show(std::move(title), std::move(text), std::move(buttons), defaultIndex, cancelIndex,
                                      Input::None);
    co_return shown.button;
}

QCoro::Task<QString> DialogHost::AskText(QString title, QString text, bool password)
{
    QStringList buttons{OK, CANCEL};
    const Shown shown = co_await Show(std::move(title), std::move(text), std::move(buttons), 0, 1,
                                      password ? Input::Password : Input::Text);
    // Cancel (1) and closing otherwise (-1) answer a null string, which callers can tell from an
    // empty entry.
    if (shown.button != 0)
        co_return QString();
    // "OK" on an empty box answers the empty text, never none.
    if (shown.entered.isNull())
        co_return emptyText();
    co_return shown.entered;
}

QCoro::Task<DialogHost::Shown> DialogHost::Show(QString newTitle, QString newText, QStringList newButtons,
                                                int defaultIndex, int cancelIndex, Input newInput)
{
    // Counted before the wait, so queued dialogs are included; the guard takes the count back
    // however the coroutine ends.
    SetPending(pending + 1);
    const auto counted = qScopeGuard([this] { SetPending(pending - 1); });
    // Held until the coroutine ends. The shared fields may be written only after this, or a
    // waiting dialog would overwrite the one shown.
    auto turn = co_await gate.lock();
    title = std::move(newTitle);
    text = std::move(newText);
    buttons = std::move(newButtons);
    defaultButton = defaultIndex;
    cancelButton = cancelIndex;
    input = newInput;
    entered.clear();
    open = true;
    Q_EMIT dialogChanged();
    const int button = co_await qCoro(this, &DialogHost::finished);
    // The exchange also empties the member, so typed text such as a password doesn't stay in the
    // host.
    Shown shown{button, std::exchange(entered, QString())};
    co_return shown;
}

void DialogHost::finish(int button, const QString& typed)
{
    if (!open)
        return;
    open = false;
    // Stored before `finished` is emitted, because Show reads it when it resumes.
    entered = input == Input::None ? QString() : typed;
    title.clear();
    text.clear();
    buttons.clear();
    input = Input::None;
    Q_EMIT dialogChanged();
    Q_EMIT finished(button);
}

void DialogHost::SetPending(int value)
{
    if (pending == value)
        return;
    pending = value;
    Q_EMIT pendingChanged();
}

} // namespace Corvane::Views
