#pragma once

#include <QString>

namespace Corvane::Platform {

// Where the app keeps its data on Linux: the roots of the current platform services
// (PlatformServices::storageRoots), by default the XDG locations. Every folder is created on
// first use; a folder that cannot be created throws StorageError.
class AppFolders {
public:
    // The app's own configuration folder (XDG config dir).
    static QString configFolder();
    // The app's private data folder (XDG data dir); its subfolders ("Settings",
    // "TilesLogotypes") are made by the code that fills them.
    static QString localFolder();
    // The user's media libraries (XDG user dirs).
    static QString musicLibrary();
    static QString videosLibrary();
};

} // namespace Corvane::Platform
