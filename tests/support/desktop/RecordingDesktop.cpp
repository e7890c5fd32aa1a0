/*
 * Assembles a whole recording test: peers first, then the session and its settings, then the
 * helpers, and the app last. The helpers are created inside start(), so the accessors and the
 * other methods may be used only after it has succeeded. Recording and playback are driven through
 * AppSteps and then confirmed from outside the app, by file sizes on disk or by playerctl.
 */
#include "tests/support/desktop/RecordingDesktop.h"

#include "tests/support/Playerctl.h"

#include <QFileInfo>

namespace Corvane::Tests {

bool RecordingDesktop::start(const QString& testName, const QStringList& appArguments, QString* error)
{
    return start(testName, appArguments, {}, {}, error);
}

bool RecordingDesktop::start(const QString& testName, const QStringList& appArguments,
                             const QList<QPair<QString, QVariant>>& moreSettings,
                             const QProcessEnvironment& moreEnvironment, QString* error)
{
    // The order matters: the recording peers add their answers to the catalogue server that the
    // demo peers have started.
    if (!m_peers.start(error) || !m_recordingPeers.start(m_peers, error))
        return false;
    m_session = std::make_unique<DesktopSession>(testName);
    if (!m_session->start(error))
        return false;
    if (!m_session->writeSettings(m_peers.settings() + moreSettings)) {
        *error = QStringLiteral("the app's settings were not written");
        return false;
    }
    // Input and screen grabs need the display's name, which exists only once the session has
    // started.
    m_input = std::make_unique<XInput>(m_session->display());
    m_steps = std::make_unique<AppSteps>(*m_session, *m_input);
    m_screen = std::make_unique<ScreenGrab>(m_session->display(), testName);
    m_files = std::make_unique<AppFiles>(m_session->home());
    QProcessEnvironment environment = m_peers.environment();
    // Overrides the peers' values where both name the same key.
    environment.insert(moreEnvironment);
    return m_session->startApp(appArguments, environment, error);
}

QString RecordingDesktop::recordUntil(qint64 bytes, int timeoutMs)
{
    if (!m_steps->recordContinuously())
        return QString();
    QString unfinished;
    DesktopSession::waitUntil(
        [&] {
            const QStringList found = AppFiles::unfinished(m_files->streamsFolder());
            // Requires exactly one unfinished file, larger than the limit: with bytes at 16000, a
            // file of 16000 keeps waiting and one of 16001 ends it. Two files at once count as
            // none.
            unfinished = found.size() == 1 && QFileInfo(found[0]).size() > bytes ? found[0] : QString();
            return !unfinished.isEmpty();
        },
        timeoutMs);
    return unfinished;
}

bool RecordingDesktop::playFromRecordingsPage(const QString& listName, const QString& shownText, QString* error)
{
    if (!m_steps->playFromRecordingsPage(listName, shownText)) {
        *error = m_steps->describe(QStringLiteral("recordListRow")) + QStringLiteral(", looked for ") + shownText;
        return false;
    }
    // The file's own playback, not a station that may still play: the desktop's media
    // controls name it.
    const auto said = [] {
        return Playerctl::run({QStringLiteral("metadata"), QStringLiteral("--format"),
                               QStringLiteral("{{status}}|{{xesam:title}}|{{xesam:url}}")})
            .output;
    };
    QString last;
    if (!DesktopSession::waitUntil(
            [&] {
                last = said();
                // Status comes first in the format, so "Paused|..." fails at once; the text may
                // stand in the title or in the address.
                return last.startsWith(QStringLiteral("Playing|")) && last.contains(shownText);
            },
            20000)) {
        *error = QStringLiteral("playerctl says ") + last + u' ' + m_session->log().right(2000);
        return false;
    }
    return true;
}

bool RecordingDesktop::endClean(QString* error)
{
    // The app must have ended before the files are checked, as a running recording still has its
    // temporary name. An early return leaves the rest of the teardown to the session's destructor.
    if (const int code = m_session->stopApp(); code != 0) {
        *error = QStringLiteral("the app ended with %1: ").arg(code) + m_session->output().right(2000);
        return false;
    }
    if (const QStringList left = m_files->temporaryFiles(); !left.isEmpty()) {
        *error = QStringLiteral("left under a temporary name: ") + left.join(QStringLiteral(", "));
        return false;
    }
    return m_session->end(error);
}

QString RecordingDesktop::failure()
{
    return m_steps->describe(QStringLiteral("recordButton")) + u' ' + m_session->log().right(3000);
}

} // namespace Corvane::Tests
