#pragma once

#include <QString>

namespace Corvane::Views {

// Shows a folder in the user's file manager: the desktop's file-manager service on the session
// bus ("ShowFolders" with the folder's file URI), and when no such service answers, the
// folder's file URL handed to the desktop's URL handler. Never a shell or a spawned command, so
// a folder name cannot be read as one. Returns at once; UI thread.
class FolderOpener {
public:
    FolderOpener() = delete;

    // An empty or relative path opens nothing; returns whether an attempt was made.
    static bool Show(const QString& folder);
};

} // namespace Corvane::Views
