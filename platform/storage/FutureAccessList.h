#pragma once

#include "platform/storage/SettingsContainer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Corvane::Platform {

// Folders the user picked, remembered across runs under opaque tokens.
class FutureAccessList {
public:
    // The app's list; created on first use.
    static FutureAccessList& instance();

    explicit FutureAccessList(const QString& storePath);

    // Remembers the folder and returns a new token for it. Throws StorageError when
    // the path is not an existing folder.
    QString add(const QString& folderPath);
    // The folder of the token, only while it still exists as a writable folder;
    // nothing for an unknown or null token.
    std::optional<QString> folder(const QString& token) const;
    // Forgets the token; an unknown one is ignored.
    void remove(const QString& token);
    QStringList tokens() const;

private:
    SettingsContainer m_store;
};

} // namespace Corvane::Platform
