#pragma once

#include <QString>

namespace Corvane::Platform {

// Where AppFolders puts the app's folders; an empty entry is the XDG location.
struct StorageRoots {
    QString config;
    QString local;
    QString music;
    QString videos;
};

} // namespace Corvane::Platform
