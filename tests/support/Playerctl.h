#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Tests {

// playerctl, the command-line MPRIS client, run against the session bus of the environment.
// The calling thread's event loop keeps running while it waits, so a player on this thread
// answers the client's calls.
class Playerctl {
public:
    struct Result {
        int exitCode = -1;
        // Standard output without its final line break.
        QString output;
        QString errors;
    };

    static bool present();
    // Runs "playerctl <arguments>" and waits for it, at most timeoutMs.
    static Result run(const QStringList& arguments, int timeoutMs = 10000);
    // Runs "playerctl -p <player> <arguments>" and gives its output, or a text starting with
    // "<failed" when it did not exit with 0.
    static QString ask(const QString& player, const QStringList& arguments);
};

} // namespace Corvane::Tests
