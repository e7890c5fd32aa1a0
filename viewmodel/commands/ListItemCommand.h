#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QObject>
#include <QVariant>

#include <memory>

namespace Corvane::ViewModel {

// A command that an item template binds to, given the item (std::shared_ptr<BroadcastBaseItem>)
// as its parameter. Execute ignores a parameter of another type and returns at once: what it
// starts runs on by itself and a failure there is logged, never thrown. deactivate() drops the
// references it was made with, after which it cannot execute. CanExecuteChanged is never
// raised. UI thread only.
class ListItemCommand : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Never looks at the parameter.
    Q_INVOKABLE virtual bool CanExecute(const QVariant& parameter) const = 0;
    Q_INVOKABLE virtual void Execute(const QVariant& parameter) = 0;
    virtual void deactivate() = 0;

    // The item a parameter carries, cast to Kind; none for a parameter of another type.
    template <typename Kind> static std::shared_ptr<Kind> ItemOf(const QVariant& parameter)
    {
        return std::dynamic_pointer_cast<Kind>(baseItemOf(parameter));
    }

Q_SIGNALS:
    void CanExecuteChanged();

private:
    static std::shared_ptr<Types::Base::BroadcastBaseItem> baseItemOf(const QVariant& parameter);
};

} // namespace Corvane::ViewModel
