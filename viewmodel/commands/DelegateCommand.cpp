/*
 * Wraps two callables as a command, with Execute asking the same condition that CanExecute reports
 * to the user interface.
 */
#include "viewmodel/commands/DelegateCommand.h"

#include <QMetaMethod>

#include <stdexcept>

namespace Corvane::ViewModel {

DelegateCommand::DelegateCommand(std::function<void()> execute, std::function<bool()> canExecute, QObject* parent)
    : QObject(parent), _execute(std::move(execute)), _canExecute(std::move(canExecute))
{
    // Tests the member because the parameter of the same name has already been moved from.
    if (!_execute)
        throw std::invalid_argument("execute");
}

bool DelegateCommand::CanExecute(const QVariant&) const { return !_canExecute || _canExecute(); }

void DelegateCommand::Execute(const QVariant& parameter)
{
    // Asks the condition again at the call, since its answer may have changed since the last
    // CanExecute.
    if (CanExecute(parameter))
        _execute();
}

void DelegateCommand::RaiseCanExecuteChanged()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&DelegateCommand::CanExecuteChanged)))
        Q_EMIT CanExecuteChanged();
}

} // namespace Corvane::ViewModel
