/*
 * Runs the real app on a desktop of its own, downloads one podcast episode and follows the file to
 * its end. The test waits for the download to begin, then for a finished file with the right title
 * tag, and only then checks folder, podcast name and length, because each of these needs the
 * finished file's path or tags. Last, the app itself has to list and play the episode.
 */
#include "tests/helpers/TestMain.h"
#include "tests/integration/PlayableAudio.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/Playerctl.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gst/gst.h>

using Corvane::Tests::AppFiles;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::Playerctl;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::RecordingPeers;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Picks the episode on the page, and is also the title expected in the tag and in the recordings
// list.
const QString kEpisode = QStringLiteral("A walk by the river");
const QString kPodcast = QStringLiteral("Field Notes");

} // namespace

// An episode downloaded from its podcast's page in the real app: the file ends tagged with
// the episode's and the podcast's names, and the recordings page lists it and plays it.
class TestDownloadEpisode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent() || !Playerctl::present())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, playerctl, icecast2, ezstream, lame or ffmpeg is missing");
        // playableAudioMs() needs GStreamer initialised.
        gst_init(nullptr, nullptr);
    }

    void downloadedEpisodeIsTaggedAndPlays()
    {
        QString error;
        RecordingDesktop desk;
        // Started on the podcast's page, as its pinned tile starts the app.
        QVERIFY2(desk.start(QStringLiteral("DownloadEpisode"),
                            AppSteps::tileArguments(QStringLiteral("podcast"), QString::fromLatin1(RecordingPeers::kPodcast)),
                            &error),
                 qPrintable(error));
        // These refer to parts of desk, so they are good only as long as it lives.
        DesktopSession& desktop = desk.session();
        AppSteps& steps = desk.steps();
        const AppFiles& files = desk.files();

        // The lambda tells that the download has begun. A finished file counts as well as a list
        // entry, so a download already over at the first look passes too.
        QVERIFY2(steps.downloadEpisode(kEpisode,
                                       [&] {
                                           return !AppFiles::finished(files.podcastsFolder()).isEmpty()
                                               || !files.downloadEntries().isEmpty();
                                       }),
                 qPrintable(steps.describe(QStringLiteral("downloadButton")) + steps.describe(QStringLiteral("downloadStateText"))
                            + desktop.log().right(1500)));
        QVERIFY(!desk.screen().grab(QStringLiteral("download-started")).isEmpty());

        // It ends in the podcasts folder, tagged.
        QString episode;
        // Kept outside the lambda so that a timeout's message shows the last file and tags seen.
        QJsonObject tags;
        QVERIFY2(DesktopSession::waitUntil(
                     [&] {
                         const QStringList done = AppFiles::finished(files.podcastsFolder());
                         // Exactly one file is expected: none yet means wait, and a second would
                         // let the wait run out after 30 seconds.
                         if (done.size() != 1)
                             return false;
                         episode = done[0];
                         tags = Corvane::Tests::Id3Dump::read(episode);
                         // TIT2 is the ID3 title frame. Without it the lookup yields an empty
                         // string, so the polling goes on until the file is tagged.
                         return tags[QStringLiteral("TIT2")][QStringLiteral("text")].toArray().at(0).toString()
                             == kEpisode;
                     },
                     30000),
                 qPrintable(episode + u' ' + QString::fromUtf8(QJsonDocument(tags).toJson())
                            + desktop.log().right(3000)));
        // The file must lie directly in the podcasts folder; one in a subfolder fails.
        QCOMPARE(QFileInfo(episode).absolutePath(), QFileInfo(files.podcastsFolder()).absoluteFilePath());
        QCOMPARE(tags[QStringLiteral("TPE1")][QStringLiteral("text")].toArray().at(0).toString(), kPodcast);
        // More than 50 seconds of audio; a file without a playable stream gives -1 and fails too.
        QVERIFY2(Corvane::Tests::playableAudioMs(episode) > 50000, qPrintable(episode));

        QVERIFY2(desk.playFromRecordingsPage(QStringLiteral("downloadedEpisodesListBox"), kEpisode, &error),
                 qPrintable(error));
        QVERIFY(!desk.screen().grab(QStringLiteral("episode-plays")).isEmpty());

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestDownloadEpisode)
#include "tst_DownloadEpisode.moc"
