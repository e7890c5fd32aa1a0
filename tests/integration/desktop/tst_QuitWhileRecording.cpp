#include "tests/helpers/TestMain.h"
#include "tests/integration/PlayableAudio.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gst/gst.h>

using Corvane::Tests::AppFiles;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::RecordingPeers;

static const QString g_home = Corvane::Tests::useTemporaryHome();

// SIGTERM to the real app while it records a station and downloads an episode: the recording
// is closed under its final name, the download registry keeps the download for the next
// start, nothing stays under a temporary name and nothing of ours runs afterwards.
class TestQuitWhileRecording : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
        gst_init(nullptr, nullptr);
    }

    void sigtermWhileRecordingAndDownloading()
    {
        QString error;
        RecordingDesktop desk;
        // The episode comes slowly, so that the quit finds it under way.
        desk.peers().demo().audioEpisodes().setPacing(8 * 1024, 100);
        QVERIFY2(desk.start(QStringLiteral("QuitWhileRecording"),
                            AppSteps::tileArguments(QStringLiteral("radio"),
                                                    QString::fromLatin1(RecordingPeers::kMp3Station)),
                            &error),
                 qPrintable(error));
        const QString unfinished = desk.recordUntil(3 * RecordingDesktop::kSecondOfAudio);
        QVERIFY2(!unfinished.isEmpty(), qPrintable(desk.failure()));

        // Meanwhile an episode downloads: a later start opens its podcast in the running app,
        // its window made as tall as the screen first, so that the episode's buttons show
        // above the bar of the station that plays.
        const QString window = desk.input().windowOf(desk.session().appPid());
        QVERIFY(!window.isEmpty());
        QVERIFY(desk.input().resize(window, 1280, 1024));
        QCOMPARE(desk.steps().startAgain(AppSteps::tileArguments(QStringLiteral("podcast"),
                                                                 QString::fromLatin1(RecordingPeers::kPodcast)),
                                         desk.peers().environment()),
                 0);
        QVERIFY2(desk.steps().downloadEpisode(QStringLiteral("A walk by the river"),
                                              [&] { return desk.peers().demo().audioEpisodes().bytesSent() > 0; }),
                 qPrintable(desk.steps().describe(QStringLiteral("downloadButton")) + desk.session().log().right(2000)));
        QVERIFY(DesktopSession::waitUntil([&] { return desk.peers().demo().audioEpisodes().bytesSent() > 64 * 1024; }));
        QVERIFY(!desk.screen().grab(QStringLiteral("recording-and-downloading")).isEmpty());

        QCOMPARE(desk.session().stopApp(), 0);

        // The recording is closed under its final name and plays.
        QVERIFY2(!QFileInfo::exists(unfinished), qPrintable(unfinished));
        const QStringList recordings = AppFiles::finished(desk.files().streamsFolder());
        QCOMPARE(recordings.size(), 1);
        QVERIFY2(recordings[0].endsWith(QStringLiteral(".mp3")), qPrintable(recordings[0]));
        QVERIFY2(Corvane::Tests::playableAudioMs(recordings[0]) > 2000, qPrintable(recordings[0]));
        // The download under way is in the registry with the bytes its file holds, for the
        // next start to go on with.
        const QJsonArray registry = desk.files().downloadEntries();
        QCOMPARE(registry.size(), 1);
        const QJsonObject entry = registry[0].toObject();
        QCOMPARE(entry.value(QStringLiteral("state")).toString(), QStringLiteral("running"));
        const QString partial = entry.value(QStringLiteral("file")).toString();
        QCOMPARE(QFileInfo(partial).absolutePath(), QDir(desk.files().podcastsFolder()).absolutePath());
        QVERIFY(entry.value(QStringLiteral("bytesDone")).toInteger() > 0);
        QCOMPARE(QFileInfo(partial).size(), entry.value(QStringLiteral("bytesDone")).toInteger());
        // Nothing else under a temporary name, and nothing of ours left running.
        QVERIFY2(desk.files().temporaryFiles().isEmpty(), qPrintable(desk.files().temporaryFiles().join(u'\n')));
        const QString log = desk.session().log();
        QVERIFY2(log.contains(QStringLiteral("Stopping the recordings and downloads")), qPrintable(log.right(3000)));
        QVERIFY2(log.contains(QStringLiteral("App closed")), qPrintable(log.right(3000)));
        QVERIFY2(desk.session().end(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuitWhileRecording)
#include "tst_QuitWhileRecording.moc"
