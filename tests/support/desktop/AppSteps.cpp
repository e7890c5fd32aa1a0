/*
 * Drives the app through a desktop session the way a user does: find an item in the reported
 * scene, click its centre, wait for the scene to change. The recording, download and playback
 * steps are chains of clickUntil(), each link starting only when the one before has shown its
 * result. The last scene received stays in m_scene, from which describe() builds the text for a
 * failed step.
 */
#include "tests/support/desktop/AppSteps.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace Corvane::Tests {

namespace {

// Longer than the wait for a double tap and a page's opening on a loaded machine.
constexpr int kRetapMs = 5000;

} // namespace

QStringList AppSteps::tileArguments(const QString& kind, const QString& id)
{
    return {QStringLiteral("--tile-args"), kind, QStringLiteral("--tile-id"), id};
}

// Runs the app's program once more in the desktop's environment, where `extra` wins over equal
// names. Returns its exit code, or -1 when it does not start, crashes or is still running after 30
// seconds.
int AppSteps::startAgain(const QStringList& arguments, const QProcessEnvironment& extra) const
{
    QProcessEnvironment env = m_desktop.environment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess later;
    later.setProcessEnvironment(env);
    later.start(m_desktop.app().program(), arguments);
    if (!later.waitForFinished(30000)) {
        later.kill();
        later.waitForFinished(5000);
        return -1;
    }
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}

AppSteps::Target AppSteps::named(const QString& name)
{
    return [name](const SceneRects& s) { return s.find(name); };
}

// Clicks the target again and again until the outcome shows or the time is up. The outcome is
// first checked after a click, so a click happens even if it already holds.
bool AppSteps::clickUntil(const Target& target, const Outcome& outcome, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (!m_desktop.waitForScene([&](const SceneRects& s) { return target(s).has_value(); },
                                    int(deadline.remainingTime()), &m_scene))
            return false;
        // The position comes from the scene just waited for, since the item may have moved since
        // the last try.
        if (!m_input.click(target(m_scene)->centre()))
            return false;
        // Each try gets at most kRetapMs: with 12 seconds and a target in view, clicks come at
        // about 0, 5 and 10 seconds, the last with 2 seconds left.
        if (m_desktop.waitForScene(outcome, int(qMin<qint64>(kRetapMs, deadline.remainingTime())), &m_scene))
            return true;
    }
    return false;
}

bool AppSteps::recordContinuously() { return recordBy(QStringLiteral("recordContinueButtonForDesktop")); }

bool AppSteps::recordCutIntoSongs() { return recordBy(QStringLiteral("recordApartButtonForDesktop")); }

// Opens the choices with the record button, picks one, and takes the button's changed text as
// proof that recording runs. It needs the station's page, for which it waits first.
bool AppSteps::recordBy(const QString& choice)
{
    const auto stopShown = [](const SceneRects& s) {
        const auto button = s.find(QStringLiteral("recordButton"));
        return button && button->text == u"Stop recording";
    };
    if (!m_desktop.waitForScene([](const SceneRects& s) { return s.page() == u"SingleRadioPage"; }, 30000, &m_scene))
        return false;
    return clickUntil(named(QStringLiteral("recordButton")), [&](const SceneRects& s) { return s.has(choice); })
        && clickUntil(named(choice), stopShown);
}

bool AppSteps::stopRecording()
{
    // Both signs must be gone: the button's stop text and the separate mark.
    return clickUntil(named(QStringLiteral("recordButton")), [](const SceneRects& s) {
        const auto button = s.find(QStringLiteral("recordButton"));
        return button && button->text != u"Stop recording" && !s.has(QStringLiteral("recordMark"));
    });
}

bool AppSteps::downloadEpisode(const QString& episodeName, const std::function<bool()>& started)
{
    const auto episodeOf = [episodeName](const SceneRects& s) {
        if (s.page() != u"EpisodePage")
            return std::optional<SceneRects::Item>();
        // The episode may be shown as a list row or as a tile; the row is preferred.
        auto row = s.findWithText(QStringLiteral("episodeListRow"), episodeName);
        return row ? row : s.findWithText(QStringLiteral("episodeTile"), episodeName);
    };
    // The episode must show as selected before the download button is clicked, so the download is
    // for this one. The caller's `started` decides when it has begun.
    return clickUntil(episodeOf,
                      [&](const SceneRects& s) {
                          const auto selected = s.find(QStringLiteral("selectedEpisodeName"));
                          return selected && selected->text == episodeName;
                      })
        && clickUntil(named(QStringLiteral("downloadButton")), [&](const SceneRects&) { return started(); });
}

bool AppSteps::playFromRecordingsPage(const QString& listName, const QString& shownText)
{
    const auto rowOf = [&](const SceneRects& s) -> std::optional<SceneRects::Item> {
        const auto list = s.find(listName);
        if (s.page() != u"RecordPage" || !list)
            return std::nullopt;
        for (const auto& row : s.all(QStringLiteral("recordListRow"))) {
            // Rows of different lists share one name, so a row counts only if its parent is the
            // wanted list.
            if (row.parent == list->index && row.text.contains(shownText))
                return row;
        }
        return std::nullopt;
    };
    return clickUntil(named(QStringLiteral("recordingButton")),
                      [&](const SceneRects& s) { return rowOf(s).has_value(); })
        && clickUntil(rowOf, [](const SceneRects& s) { return s.page() == u"SingleLocalPage"; });
}

QString AppSteps::describe(const QString& name) const
{
    // Works on the stored scene without asking for a new one; with no such item the brackets are
    // empty.
    QStringList seen;
    for (const auto& item : m_scene.all(name))
        seen.append(item.text);
    return QStringLiteral("page %1, %2: [%3]").arg(m_scene.page(), name, seen.join(QStringLiteral(" | ")));
}

} // namespace Corvane::Tests
