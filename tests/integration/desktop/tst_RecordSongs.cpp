#include "tests/helpers/TestMain.h"
#include "tests/integration/TrackEventServer.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/Playerctl.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"
#include "tests/support/desktop/SongPeers.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QTest>

using Corvane::Tests::AppFiles;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::Id3Dump;
using Corvane::Tests::Playerctl;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::RecordingPeers;
using Corvane::Tests::SceneRects;
using Corvane::Tests::SongPeers;
using namespace Corvane::Tests::TrackEventWire;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

constexpr qint64 kBytesPerSecond = RecordingDesktop::kSecondOfAudio;
// The first song begins a little into the ring, so that nothing before it is asked for.
constexpr qint64 kFirstSongAt = 2 * kBytesPerSecond;
constexpr qint64 kSongBytes = 6 * kBytesPerSecond;

struct Song {
    const char* id;
    Tags tags;
    // The file the recorder names it by: artist and title.
    const char* fileName;
};
// One-word titles: the file's address, as the media controls give it, spells them as they are.
const Song kSongs[] = {{"song-1", {"Sunrise", "Alpha", "Morning", {}}, "Alpha-Sunrise.mp3"},
                       {"song-2", {"Nightfall", "Beta", "Evening", {}}, "Beta-Nightfall.mp3"}};

// While songs are cut, the ring is the one unfinished file that grows with every block; its
// size is the recorder's position in the stream.
qint64 ringBytes(const AppFiles& files)
{
    qint64 largest = 0;
    for (const QString& path : AppFiles::unfinished(files.songsFolder()))
        largest = std::max(largest, QFileInfo(path).size());
    return largest;
}

QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(QFileInfo(path).fileName());
    result.sort();
    return result;
}

} // namespace

// A station recorded cut into songs from its page in the real app, its XMPP login on a private
// server: the song server's track events place two songs by the bytes the recorder holds, the
// songs come under their final names with the artist and title the events gave in their tags,
// and the recordings page lists them and plays one.
class TestRecordSongs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent() || !Playerctl::present()
            || !SongPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, playerctl, icecast2, ezstream, lame, ffmpeg or prosody "
                  "is missing");
    }

    void songsCutByTrackEventsPlayFromTheRecordingsPage()
    {
        QString error;
        SongPeers songServer;
        QVERIFY2(songServer.start(&error), qPrintable(error));
        RecordingDesktop desk;
        QVERIFY2(desk.start(
                     QStringLiteral("RecordSongs"),
                     AppSteps::tileArguments(QStringLiteral("radio"), QString::fromLatin1(RecordingPeers::kMp3Station)),
                     SongPeers::settings(), songServer.environment(), &error),
                 qPrintable(error));
        DesktopSession& desktop = desk.session();
        AppSteps& steps = desk.steps();
        const AppFiles& files = desk.files();

        QVERIFY2(steps.recordCutIntoSongs(), qPrintable(desk.failure()));
        QVERIFY(!desk.screen().grab(QStringLiteral("recording-songs")).isEmpty());

        // Once the ring holds both songs, the server places them by byte counts.
        QJsonArray realignments;
        qint64 at = kFirstSongAt;
        for (const Song& song : kSongs) {
            realignments.append(realignment(QString::fromLatin1(RecordingPeers::kMp3Station),
                                            QString::fromLatin1(song.id), position(at), position(at + kSongBytes),
                                            song.tags));
            at += kSongBytes;
        }
        QVERIFY2(DesktopSession::waitUntil([&] { return ringBytes(files) > at; }, 30000),
                 qPrintable(QString::number(ringBytes(files)) + u' ' + desk.failure()));
        songServer.send(messageBody(1, realignments));

        QStringList expected;
        for (const Song& song : kSongs)
            expected.append(QString::fromLatin1(song.fileName));
        expected.sort();
        QVERIFY2(
            DesktopSession::waitUntil([&] { return names(AppFiles::finished(files.songsFolder())) == expected; },
                                      40000),
            qPrintable(names(AppFiles::finished(files.songsFolder())).join(u',') + u' ' + desktop.log().right(3000)));

        // Their tags, as an independent reader sees them: what the events gave.
        for (const Song& song : kSongs) {
            const QJsonObject tags = Id3Dump::read(files.songsFolder() + u'/' + QString::fromLatin1(song.fileName));
            QVERIFY2(!tags.isEmpty(), song.fileName);
            const auto text = [&](const char* frame) {
                return tags[QLatin1String(frame)].toObject()[QStringLiteral("text")].toArray();
            };
            QCOMPARE(text("TIT2"), QJsonArray{song.tags.title});
            QCOMPARE(text("TPE1"), QJsonArray{song.tags.artist});
            QCOMPARE(text("TALB"), QJsonArray{song.tags.album});
        }

        // The recording stopped and the station with it, so that what plays next is a song.
        QVERIFY2(steps.stopRecording(), qPrintable(desk.failure()));
        QVERIFY(steps.clickUntil(AppSteps::named(QStringLiteral("playPauseButton")), [](const SceneRects& s) {
            const auto button = s.find(QStringLiteral("playPauseButton"));
            return button && button->text == u"Play";
        }));
        QVERIFY2(DesktopSession::waitUntil([&] { return AppFiles::unfinished(files.songsFolder()).isEmpty(); }, 20000),
                 qPrintable(AppFiles::unfinished(files.songsFolder()).join(u',')));
        QCOMPARE(names(AppFiles::finished(files.songsFolder())), expected);

        // The recordings page lists both songs; a click on the first plays it.
        const auto listsBoth = [](const SceneRects& s) {
            const auto list = s.find(QStringLiteral("recordedFilesListBox"));
            if (s.page() != u"RecordPage" || !list)
                return false;
            int found = 0;
            for (const auto& row : s.all(QStringLiteral("recordListRow"))) {
                for (const Song& song : kSongs)
                    found += row.parent == list->index && row.text.contains(song.tags.title) ? 1 : 0;
            }
            return found == int(std::size(kSongs));
        };
        QVERIFY2(steps.clickUntil(AppSteps::named(QStringLiteral("recordingButton")), listsBoth),
                 qPrintable(steps.describe(QStringLiteral("recordListRow"))));
        QVERIFY(!desk.screen().grab(QStringLiteral("songs-listed")).isEmpty());
        QVERIFY2(desk.playFromRecordingsPage(QStringLiteral("recordedFilesListBox"), kSongs[0].tags.title, &error),
                 qPrintable(error));
        // The media controls name the song by its tag's title, not only by its file's address.
        const QString title = Playerctl::run({QStringLiteral("metadata"), QStringLiteral("xesam:title")}).output;
        QVERIFY2(title.contains(kSongs[0].tags.title), qPrintable(title));
        QVERIFY(!desk.screen().grab(QStringLiteral("song-plays")).isEmpty());

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRecordSongs)
#include "tst_RecordSongs.moc"
