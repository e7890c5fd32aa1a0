#pragma once

#include "views/app/App.h"

#include <QString>
#include <QStringList>

namespace Corvane::Views {

// The app's run in a process whose GUI application and process lifetime exist: one app per
// session (a later start hands its launch to the running one and ends with 0), the
// application object, the first launch, the event loop and the orderly end (window closed,
// SIGTERM, SIGINT). The program and the demo both run it.
class AppProcess {
public:
    struct Options {
        App::Options app;
        // Test switches: after the first frame, save the window as a PNG and print the
        // geometry of the window and its named items; quit then.
        QString firstFramePicture;
        bool quitAfterFirstFrame = false;
        // "segv" or "terminate": end by that fault once the start-up is done.
        QString crashAfterStart;
        // The end-to-end tests' switches, off while empty: the file the named items' screen
        // rectangles go to once the scene settles (see SceneRectsWriter), and the audio output
        // of every player the app makes (a pipeline description, e.g. "fakesink sync=true").
        QString sceneRectsFile;
        QByteArray audioSink;
    };

    // Before the GUI application is made: without a display, prints the one line that names
    // `xvfb-run -a <command>` and returns false; otherwise names the application (name,
    // version, desktop entry) and returns true.
    static bool prepare(const QString& program, const QString& command, const QString& version);
    // arguments: the program's, the program first. Returns the exit code.
    static int run(const QStringList& arguments, const Options& options);
};

} // namespace Corvane::Views
