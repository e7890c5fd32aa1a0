#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Corvane::Tests {

struct Mp3Spec {
    int bitRateKbps = 128; // ignored when vbr is set
    int sampleRate = 44100;
    int channels = 2;
    bool vbr = false;
    bool id3v2 = false; // a title/artist tag in front of the audio
    double seconds = 5.0;
};

struct AacSpec {
    int bitRate = 64000;
    int sampleRate = 44100;
    int channels = 2;
    double seconds = 5.0;
};

// Real audio files made with sox, lame and ffmpeg. Each returns the file's path inside dir, or an
// empty string after printing the tool's complaint.
class AudioFixtures {
public:
    // Repeatable pink noise, so that encoders have something to spend their bits on.
    static QString makeWav(const QString& dir, int sampleRate, int channels, double seconds);
    static QString makeMp3(const QString& dir, const Mp3Spec& spec);
    static QString makeAdts(const QString& dir, const AacSpec& spec);
    // Encodes `seconds` of 44.1 kHz stereo noise into path with lame's defaults and the
    // extra arguments given (tags such as "--tt", "Old", "--add-id3v2"); false when a tool failed.
    static bool makeMp3At(const QString& path, double seconds = 1.0, const QStringList& lameArguments = {});

    // A 440 Hz tone, then digital silence, then the tone again, 44.1 kHz stereo, encoded with
    // lame at 128 kbit/s CBR.
    static QString makeToneSilenceTone(const QString& dir, double toneSeconds, double silenceSeconds,
                                       double toneAfterSeconds);

    // Songs of pink noise, each followed by a pause of the same noise at 1/200 of its level (what a
    // silence search takes for silence, without the identical frames of digital silence), cut out
    // of one repeatable noise so that no two stretches are alike; 44.1 kHz stereo, lame at
    // 128 kbit/s CBR without an info frame, so the file is audio frames only.
    static QString makeSongsWithPauses(const QString& dir, const QList<double>& songSeconds, double pauseSeconds);
    static QByteArray readFile(const QString& path);

    // Bits per second that the 7-byte ADTS header of every 1024-sample frame adds to the
    // encoder's own rate.
    static int adtsHeaderBitRate(int sampleRate);
};

} // namespace Corvane::Tests
