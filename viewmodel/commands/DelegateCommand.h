#pragma once

#include <QObject>
#include <QVariant>

#include <functional>

namespace Corvane::ViewModel {

// A command made from an action and, optionally, the condition under which it may run; for
// view models that need a command without a class of its own. The parameter is never looked
// at. CanExecuteChanged may be connected from any thread; the rest is UI thread only.
class DelegateCommand : public QObject {
    Q_OBJECT

public:
    // Throws std::invalid_argument naming "execute" when execute is empty.
    explicit DelegateCommand(std::function<void()> execute, std::function<bool()> canExecute = {},
                             QObject* parent = nullptr);

    // True without a condition, else the condition's answer.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter) const;
    // Runs the action when CanExecute is true.
    Q_INVOKABLE void Execute(const QVariant& parameter);
    // Tells the connected receivers, if there are any.
    void RaiseCanExecuteChanged();

Q_SIGNALS:
    void CanExecuteChanged();

private:
    const std::function<void()> _execute;
    const std::function<bool()> _canExecute;
};

} // namespace Corvane::ViewModel
