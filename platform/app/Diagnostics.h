#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Platform {

// The crash report of the run, kept on the machine and never sent: when the process dies of a
// fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT; std::terminate ends in SIGABRT), a
// text file in the report folder says which signal ended it and carries the description given
// at start (the app passes the log of the run before).
//
// Everything is made at install: the text is formatted and the file opened, so the signal
// handler only calls write(2) and raises the signal again with its default action; it
// allocates nothing and takes no lock. A clean end of the process (a step of the process
// lifetime) closes the still empty file and removes it.
//
// Threading: install and finish on the main thread; the handler runs on whichever thread the
// signal hits.
class Diagnostics {
public:
    Diagnostics() = delete;

    // The heading of the description, before the previous run's log.
    static constexpr const char* LogHeading = "================ LOG ================\n";

    // Opens this run's report file in folder (made when missing) and installs the handlers;
    // a second call replaces the text and the file. False when the file cannot be made (the
    // handlers are then not installed).
    static bool install(const QString& folder, const QString& appId, const QString& version,
                        const QString& description);
    // Closes and removes the report file of this run when nothing was written into it.
    static void finish();
    // The path of this run's report file; empty before install.
    static QString reportPath();

    // The reports that runs before left in the folder, oldest first; empty report files
    // (a run that ended without a clean end or a crash) are removed on the way.
    static QStringList earlierReports(const QString& folder);
};

} // namespace Corvane::Platform
