/*
 * Runs the desktop app against local radio stations and checks that a recording survives the
 * process being killed. A data table supplies a station and the extension its file should end
 * with, and one test body runs for each row. That body records until enough audio is on disk,
 * kills the app, checks what is left, then starts the app again in the same session and waits for
 * the leftovers to be sorted out. The order matters: the checks between the kill and the restart
 * show that the second start did the finishing.
 */
#include "tests/helpers/TestMain.h"
#include "tests/integration/PlayableAudio.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gst/gst.h>

#include <csignal>

using Corvane::Tests::AppFiles;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::RecordingPeers;

static const QString g_home = Corvane::Tests::useTemporaryHome();

// SIGKILL to the real app while it records: nothing closes the file, and the next start's
// clean-up gives it its final name (the extension of its audio) and removes the ring file;
// the recording plays.
class TestQuitByKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
        gst_init(nullptr, nullptr);
    }

    // Qt Test pairs this with the slot of the same name without "_data"; the column names and
    // types must match the QFETCH calls there.
    void theNextStartKeepsTheRecording_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("extension");
        QTest::newRow("an MP3 station's recording ends as an MP3 file")
            << QString::fromLatin1(RecordingPeers::kMp3Station) << QStringLiteral(".mp3");
        QTest::newRow("an AAC station's recording ends as an AAC file")
            << QString::fromLatin1(RecordingPeers::kAacStation) << QStringLiteral(".aac");
    }
    void theNextStartKeepsTheRecording()
    {
        QFETCH(QString, station);
        QFETCH(QString, extension);
        QString error;
        RecordingDesktop desk;
        QVERIFY2(desk.start(QStringLiteral("QuitByKill-") + station, AppSteps::tileArguments(QStringLiteral("radio"), station),
                            &error),
                 qPrintable(error));
        const QString unfinished = desk.recordUntil(3 * RecordingDesktop::kSecondOfAudio);
        QVERIFY2(!unfinished.isEmpty(), qPrintable(desk.failure()));
        QVERIFY(!desk.screen().grab(QStringLiteral("recording")).isEmpty());

        DesktopSession& session = desk.session();
        // A result of 0 only means the signal was sent, so the wait below is needed before the
        // files are inspected. SIGKILL can't be caught, so no closing code runs in the app.
        QCOMPARE(::kill(static_cast<pid_t>(session.appPid()), SIGKILL), 0);
        QVERIFY(session.app().waitForFinished(30000));
        QCOMPARE(session.app().exitStatus(), QProcess::CrashExit);
        // QFileInfo gives size 0 for a missing file, so this also proves the temporary name is
        // still there.
        QVERIFY2(QFileInfo(unfinished).size() > 3 * RecordingDesktop::kSecondOfAudio, qPrintable(unfinished));
        QVERIFY(AppFiles::finished(desk.files().streamsFolder()).isEmpty());
        // The station's ring file stays too.
        QCOMPARE(AppFiles::unfinished(desk.files().songsFolder()).size(), 1);

        // The next start, a plain one, finishes what the killed one left.
        QVERIFY2(session.startApp({}, desk.peers().environment(), &error), qPrintable(error));
        QStringList recordings;
        QVERIFY2(DesktopSession::waitUntil(
                     [&] {
                         recordings = AppFiles::finished(desk.files().streamsFolder());
                         // Both conditions are needed, as the final name alone could be a copy
                         // beside the old file. The count of one also makes recordings[0] valid
                         // below.
                         return recordings.size() == 1 && !QFileInfo::exists(unfinished);
                     },
                     30000),
                 qPrintable(session.log().right(3000)));
        QVERIFY2(recordings[0].endsWith(extension), qPrintable(recordings[0]));
        const qint64 playableMs = Corvane::Tests::playableAudioMs(recordings[0]);
        // The limit sits below the three seconds asked for, leaving room for audio cut off at the
        // kill.
        QVERIFY2(playableMs > 2000, qPrintable(recordings[0] + QStringLiteral(": %1 ms").arg(playableMs)));
        // The killed run's ring file goes.
        QVERIFY(AppFiles::unfinished(desk.files().songsFolder()).isEmpty());

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuitByKill)
#include "tst_QuitByKill.moc"
