#pragma once

#include "platform/app/ExecutionState.h"

#include <QString>

namespace Corvane::Platform {

// A small file in the app's data folder that says how far the current run got
// (running, suspended, closed), so that the next start can tell how it ended.
class RunMarker {
public:
    // The app's marker; created on first use.
    static RunMarker& instance();

    explicit RunMarker(const QString& path);

    // Reads what the earlier run left and marks this run as running; returns the
    // previous state. Later calls return the same state without touching the file.
    ExecutionState begin();
    ExecutionState previousState() const;

    void markSuspended();
    void markResumed();
    void markClosedByUser();

private:
    ExecutionState readPrevious() const;
    void write(const QString& state) const;

    QString m_path;
    bool m_begun = false;
    ExecutionState m_previous = ExecutionState::NotRunning;
};

} // namespace Corvane::Platform
