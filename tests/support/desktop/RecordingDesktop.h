#pragma once

#include "tests/support/desktop/AppFiles.h"
#include "tests/support/desktop/AppSteps.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/RecordingPeers.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Corvane::Tests {

// One desktop of a recording or download test: the peers (the demo's and the recording
// tests' own), the session with the real app in it, its input, its steps, its screen grabs
// and its files. The test's thread only.
class RecordingDesktop {
public:
    // A second of either mount's audio (128 kbit/s).
    static constexpr qint64 kSecondOfAudio = 16000;

    // Starts the peers and the session, writes the app's settings and starts the app with the
    // arguments; false with the reason when one of them does not come up.
    bool start(const QString& testName, const QStringList& appArguments, QString* error);
    // The same with the settings and environment of further peers the test started itself.
    bool start(const QString& testName, const QStringList& appArguments,
               const QList<QPair<QString, QVariant>>& moreSettings, const QProcessEnvironment& moreEnvironment,
               QString* error);

    DesktopPeers& peers() { return m_peers; }
    RecordingPeers& recordingPeers() { return m_recordingPeers; }
    DesktopSession& session() { return *m_session; }
    XInput& input() { return *m_input; }
    AppSteps& steps() { return *m_steps; }
    ScreenGrab& screen() { return *m_screen; }
    const AppFiles& files() const { return *m_files; }

    // Continuous recording from the station's page shown, waited for until more than bytes are
    // in the one file under its temporary name; that file's path, empty when none came.
    QString recordUntil(qint64 bytes, int timeoutMs = 30000);
    // The recordings page's row of the list that shows the text, clicked: its file's page
    // opens and the desktop's media controls report it playing. False with what was seen.
    bool playFromRecordingsPage(const QString& listName, const QString& shownText, QString* error);
    // SIGTERM: the app ends with 0, no file of it stays under a temporary name, and nothing of
    // ours runs afterwards. False with what went wrong.
    bool endClean(QString* error);
    // What a failure's message needs: the record button as last seen and the log's end.
    QString failure();

private:
    DesktopPeers m_peers;
    RecordingPeers m_recordingPeers;
    std::unique_ptr<DesktopSession> m_session;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<AppSteps> m_steps;
    std::unique_ptr<ScreenGrab> m_screen;
    std::unique_ptr<AppFiles> m_files;
};

} // namespace Corvane::Tests
