#pragma once

#include <QString>

namespace Corvane::Platform {

// Shows a folder of the app's own (recordings, downloads) in the desktop's file manager: the
// file manager's ShowFolders call on the session bus, and when no such service answers, the
// folder's file URL handed to the desktop's URL handler. Never a shell or a spawned command, so
// a folder name cannot be read as one. A path that is no existing absolute folder opens nothing.
//
// Threading: UI thread (the fallback needs the GUI application); returns at once.
class FolderOpener {
public:
    FolderOpener() = delete;

    // Whether an attempt was made.
    static bool showFolder(const QString& folderPath);
};

} // namespace Corvane::Platform
