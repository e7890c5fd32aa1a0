/*
 * Passes a question to the installed dialog service and turns its answer into a button index or
 * -1.
 */
#include "viewmodel/message/MessageShower.h"

#include "viewmodel/ports/DialogService.h"

#include <QStringList>

#include <atomic>
#include <stdexcept>

namespace Corvane::ViewModel::Message {

namespace {

std::atomic<Ports::DialogService*> g_service{nullptr};

} // namespace

void MessageShower::SetDialogService(Ports::DialogService* service) { g_service = service; }

QCoro::Task<int> MessageShower::ShowMessageDialog(QString title, QString content, QString command0Text,
                                                  QString command1Text)
{
    // Read once, so the check and the call use the same service.
    Ports::DialogService* service = g_service.load();
    if (!service)
        throw std::runtime_error("no dialog service to ask the user");
    QStringList commands{command0Text};
    if (!command1Text.isEmpty())
        commands << command1Text;
    // Counted before the list is moved away, as the answer is checked against it afterwards. With
    // one button, an answer of 1 becomes -1.
    const qsizetype shown = commands.size();
    const int chosen = co_await service->ShowMessage(std::move(title), std::move(content), std::move(commands));
    // Only the indexes of the buttons shown count as a choice.
    co_return chosen >= 0 && chosen < shown ? chosen : -1;
}

} // namespace Corvane::ViewModel::Message
