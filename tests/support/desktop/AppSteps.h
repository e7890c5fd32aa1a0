#pragma once

#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/SceneRects.h"
#include "tests/support/desktop/XInput.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Corvane::Tests {

// The steps a person takes in the real app of a desktop session, through real input at the
// places the app's scene dump gives: each waits for what it needs on screen, acts, and says
// whether it could. The last scene seen is kept for a failure's message.
class AppSteps {
public:
    AppSteps(DesktopSession& desktop, const XInput& input) : m_desktop(desktop), m_input(input) {}

    // The arguments of a start on a tile's page, as a pinned launcher starts the app.
    static QStringList tileArguments(const QString& kind, const QString& id);
    // A later start of the app binary in the session with those arguments, handed over to the
    // running app; its exit code, -1 when it did not end in order.
    int startAgain(const QStringList& arguments, const QProcessEnvironment& extra) const;
    using Target = std::function<std::optional<SceneRects::Item>(const SceneRects&)>;
    using Outcome = std::function<bool(const SceneRects&)>;
    // Left clicks on the item the target finds in the scene until the scene shows the
    // outcome. A click the app did not heed (a page's load holds its action lock for a
    // while) is given again after a pause, as a person would.
    bool clickUntil(const Target& target, const Outcome& outcome, int timeoutMs = 30000);
    // The first visible item of that name.
    static Target named(const QString& name);
    // On a station's page: continuous recording from the record button's menu.
    bool recordContinuously();
    // On a station's page: recording cut into songs from the record button's menu.
    bool recordCutIntoSongs();
    // The record button while a recording runs: it stops it.
    bool stopRecording();
    // On a podcast's page: selects the episode by its name and presses the download button
    // until the test sees the download start (a second press of a heeded one would cancel it,
    // so started must hold from the download's first byte on).
    bool downloadEpisode(const QString& episodeName, const std::function<bool()>& started);
    // The recordings page from the menu; a click on the row of the list that shows the text,
    // which opens the file's page and plays it.
    bool playFromRecordingsPage(const QString& listName, const QString& shownText);

    const SceneRects& scene() const { return m_scene; }
    // The names' texts in the last scene seen, for a failure's message.
    QString describe(const QString& name) const;

private:
    // The record button's menu, then the choice of that name in it.
    bool recordBy(const QString& choice);

    DesktopSession& m_desktop;
    const XInput& m_input;
    SceneRects m_scene;
};

} // namespace Corvane::Tests
