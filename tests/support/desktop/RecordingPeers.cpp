/*
 * Gives the demo catalogue an AAC station that really plays, and a podcast page. It makes ten
 * seconds of audio, measures its byte rate, starts an Icecast server with both, and then registers
 * the station's view, its mirror list and the podcast's view with the catalogue. The catalogue has
 * to be running already, and the radio must start before the mirror list is written.
 */
#include "tests/support/desktop/RecordingPeers.h"

#include "tests/support/AudioFixtures.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/desktop/DesktopPeers.h"

#include <QFile>

namespace Corvane::Tests {

bool RecordingPeers::start(DesktopPeers& peers, QString* error)
{
    AacSpec spec;
    spec.bitRate = 128000;
    spec.seconds = 10;
    // An invalid temporary folder and a failed encoding both end as an empty path, so one check
    // covers them.
    const QString intake = m_media.isValid() ? AudioFixtures::makeAdts(m_media.path(), spec) : QString();
    if (intake.isEmpty()) {
        *error = QStringLiteral("ffmpeg could not make the AAC station's audio");
        return false;
    }
    const QByteArray audio = AudioFixtures::readFile(intake);
    const AudioFrameIndex frames = AudioFixtures::indexFrames(audio);
    // Also protects the division below from a duration of zero.
    if (frames.offsets.isEmpty() || frames.seconds() <= 0) {
        *error = QStringLiteral("the AAC station's audio holds no ADTS frames");
        return false;
    }
    // Measured from the finished file, since frame headers and the encoder's actual rate shift it
    // from the nominal 128000 / 8 = 16000: a file of 163000 bytes lasting 10 seconds would give
    // 16300.
    m_bytesPerSecond = qint64(double(audio.size()) / frames.seconds());
    IcecastServer::Options options;
    options.mount = QStringLiteral("/demo.aac");
    options.streamName = QString::fromLatin1(kAacName);
    options.genre = QStringLiteral("Demo");
    options.intakeFile = intake;
    options.ownSource = true;
    options.contentType = QStringLiteral("audio/aac");
    options.feedBytesPerSecond = m_bytesPerSecond;
    m_radio = std::make_unique<IcecastServer>(options);
    if (!m_radio->start(error))
        return false;

    const QString id = QString::fromLatin1(kAacStation);
    const QString name = QString::fromLatin1(kAacName);
    // Shared start of the three paths registered below, so all of them belong to the same
    // catalogue session.
    const QString session = QStringLiteral("/3.0/DemoSession0001/");
    HttpTestRoute station;
    // Both values go into one arg() call, which fills the numbered places in a single pass: %2 is
    // used twice, and a percent sign inside a value is not taken for a place.
    station.body = QStringLiteral(
                    "{\"TYPES\":{\"jData.broadcast.radio.SingleStationEntity\":1},\"TYPE\":1,\"isBackEnabled\":true,"
                    "\"isPinned\":0,\"isNextEnabled\":false,\"isPreviousEnabled\":false,\"data\":{\"itemID\":102,"
                    "\"text\":\"%2\",\"stream\":{\"streamUID\":\"%1\",\"name\":\"%2\",\"streamDisplayType\":\"AAC\","
                    "\"bitrate\":128,\"genreNames\":[\"Demo\"]}}}")
                    .arg(id, name)
                    .toUtf8();
    peers.demo().catalogue().answer(session + QStringLiteral("broadcast/common/view/") + id, station);
    HttpTestRoute mirrors;
    // The bitrate of 128 here and in the station's view matches the 128000 the audio was encoded
    // with; change them together. The one mirror is the address of the server just started.
    mirrors.body = QStringLiteral("{\"TYPE\":7,\"bitrate\":128,\"fingerprintRecording\":0,\"mirrors\":[\"%3\"],"
                                  "\"name\":\"%2\",\"offsetFromTagChange\":0,\"postPad\":2,\"postSearchWindowSize\":10,"
                                  "\"prePad\":2,\"preSearchWindowSize\":10,\"silenceLength\":500,\"streamType\":2,"
                                  "\"streamUID\":\"%1\",\"tags\":1}")
                       .arg(id, name, m_radio->streamUrl().toString())
                       .toUtf8();
    peers.demo().catalogue().answer(session + QStringLiteral("broadcaststream/") + id + QStringLiteral("/mirrors"),
                                    mirrors);
    // The podcast's page by its id, as the podcast's own view answers it.
    QFile view(QStringLiteral(CORVANE_DEMO_FIXTURES "/podcast-field-notes.json"));
    // Read once at start, so a missing fixture fails here with its file name instead of later as
    // an empty page in the app.
    if (!view.open(QIODevice::ReadOnly)) {
        *error = view.fileName() + QStringLiteral(": ") + view.errorString();
        return false;
    }
    HttpTestRoute podcast;
    podcast.body = view.readAll();
    peers.demo().catalogue().answer(session + QStringLiteral("broadcast/podcast/browse/HomeView/OnePodcast/")
                                        + QLatin1String(kPodcast),
                                    podcast);
    return true;
}

} // namespace Corvane::Tests
