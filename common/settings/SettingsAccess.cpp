#include "common/settings/SettingsAccess.h"

namespace Corvane::Common::SettingsAccess {

Platform::SettingsContainer& container() { return Platform::SettingsContainer::local(); }

QString text(const QString& key) { return container().text(key); }

// Under the sequence lock, so that it cannot land between a defaulting getter's
// read and write and be overwritten by the default.
void setText(const QString& key, const QString& value)
{
    container().exclusive([&] { container().setText(key, value); });
}

QString textOrCreate(const QString& key, const std::function<QString()>& makeDefault)
{
    return container().exclusive([&] {
        const QString stored = container().text(key);
        if (!stored.isEmpty())
            return stored;
        const QString created = makeDefault();
        container().setText(key, created);
        return created;
    });
}

QString textOrCreateWhenMissing(const QString& key, const std::function<QString()>& makeDefault)
{
    return container().exclusive([&] {
        if (container().contains(key))
            return container().text(key);
        const QString created = makeDefault();
        container().setText(key, created);
        return created;
    });
}

} // namespace Corvane::Common::SettingsAccess
