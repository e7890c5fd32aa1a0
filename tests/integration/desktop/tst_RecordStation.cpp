#include "tests/helpers/TestMain.h"
#include "tests/integration/PlayableAudio.h"
#include "tests/support/Playerctl.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <gst/gst.h>

using Corvane::Tests::AppFiles;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::Playerctl;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::RecordingPeers;
using Corvane::Tests::SceneRects;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The demo mount is a 128 kbit/s CBR MP3: a second of audio is one metadata block of the stream.
constexpr qint64 kBytesPerSecond = RecordingDesktop::kSecondOfAudio;
constexpr int kRecordSeconds = 20;

// The audio bytes of an MP3 file: its size without an ID3v2 tag in front.
qint64 audioBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(10);
    qint64 tag = 0;
    if (head.size() == 10 && head.startsWith("ID3")) {
        const auto byte = [&](int i) { return qint64(quint8(head[i]) & 0x7F); };
        tag = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)) + ((quint8(head[5]) & 0x10) ? 10 : 0);
    }
    return file.size() - tag;
}

} // namespace

// A station recorded from its page in the real app: the file the recorder writes under its
// temporary name is closed under its final one, GStreamer reads it as long as what came in,
// and the recordings page lists it and plays it.
class TestRecordStation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent() || !Playerctl::present())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, playerctl, icecast2, ezstream, lame or ffmpeg is missing");
        gst_init(nullptr, nullptr);
    }

    void continuousRecordingPlaysFromTheRecordingsPage()
    {
        QString error;
        RecordingDesktop desk;
        // Started as a pinned station starts it: on the station's page.
        QVERIFY2(desk.start(QStringLiteral("RecordStation"),
                            AppSteps::tileArguments(QStringLiteral("radio"),
                                                    QString::fromLatin1(RecordingPeers::kMp3Station)),
                            &error),
                 qPrintable(error));
        DesktopSession& desktop = desk.session();
        AppSteps& steps = desk.steps();
        const AppFiles& files = desk.files();

        QVERIFY2(steps.recordContinuously(), qPrintable(steps.describe(QStringLiteral("recordButton"))));
        // The recorder writes under its temporary name until the stop.
        QString unfinished;
        QVERIFY2(DesktopSession::waitUntil(
                     [&] {
                         const QStringList found = AppFiles::unfinished(files.streamsFolder());
                         unfinished = found.value(0);
                         return found.size() == 1 && audioBytes(unfinished) >= kRecordSeconds * kBytesPerSecond;
                     },
                     (kRecordSeconds + 30) * 1000),
                 qPrintable(unfinished + desktop.log().right(3000)));
        QVERIFY(desktop.scene().has(QStringLiteral("recordMark")));
        QVERIFY(!desk.screen().grab(QStringLiteral("recording")).isEmpty());

        QVERIFY2(steps.stopRecording(), qPrintable(steps.describe(QStringLiteral("recordButton"))));
        QString recording;
        QVERIFY2(DesktopSession::waitUntil(
                     [&] {
                         const QStringList done = AppFiles::finished(files.streamsFolder());
                         recording = done.value(0);
                         return done.size() == 1 && AppFiles::unfinished(files.streamsFolder()).isEmpty();
                     },
                     20000),
                 qPrintable(desktop.log().right(3000)));
        QVERIFY2(recording.endsWith(QStringLiteral(".mp3")), qPrintable(recording));

        // What came in, as GStreamer reads it: within one block of the bytes received.
        const qint64 receivedMs = audioBytes(recording) * 1000 / kBytesPerSecond;
        const qint64 playableMs = Corvane::Tests::playableAudioMs(recording);
        QVERIFY2(receivedMs >= kRecordSeconds * 1000, qPrintable(QString::number(receivedMs)));
        QVERIFY2(qAbs(playableMs - receivedMs) <= 1000,
                 qPrintable(QStringLiteral("playable %1 ms, received %2 ms").arg(playableMs).arg(receivedMs)));

        // The station stops playing, so that what plays next is the file.
        QVERIFY(steps.clickUntil(AppSteps::named(QStringLiteral("playPauseButton")), [](const SceneRects& s) {
            const auto button = s.find(QStringLiteral("playPauseButton"));
            return button && button->text == u"Play";
        }));
        // The recordings page lists it; a click plays it.
        QVERIFY2(desk.playFromRecordingsPage(QStringLiteral("recordedFilesListBox"),
                                             QFileInfo(recording).completeBaseName(), &error),
                 qPrintable(error));
        QVERIFY(!desk.screen().grab(QStringLiteral("recording-plays")).isEmpty());

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRecordStation)
#include "tst_RecordStation.moc"
