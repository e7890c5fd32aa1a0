#pragma once

#include <QString>

namespace Corvane::Platform {

// Shows a folder of the app's own (recordings, downloads) in the desktop's file manager: the
// file manager's ShowFolders call on the session bus where one answers it, the desktop's handler
// for the folder's file URL otherwise. A path that is no existing folder opens nothing.
//
// Threading: UI thread (the fallback needs the GUI application).
class FolderOpener {
public:
    FolderOpener() = delete;

    // False when nothing could show the folder.
    static bool showFolder(const QString& folderPath);
};

} // namespace Corvane::Platform
