#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

namespace Corvane::Tests {

struct Mp3Spec {
    int bitRateKbps = 128; // ignored when vbr is set
    int sampleRate = 44100;
    int channels = 2;
    bool vbr = false;
    bool id3v2 = false; // a title/artist tag in front of the audio
    double seconds = 5.0;
};

// Songs of distinct sound (pink, white or brown noise on the left, a tone of its own on the
// right, 44.1 kHz stereo) with stretches of digital silence between them, like a station's
// programme: parts[0], silence, parts[1], silence, ... , parts[n-1].
struct SongSequenceSpec {
    enum class Codec { Mp3, Adts };
    Codec codec = Codec::Mp3;
    QList<double> partSeconds;
    double silenceSeconds = 2.0;
    // MP3: CBR kbit/s; ADTS: the encoder's bit/s.
    int bitRate = 128;
};

// Where each part of a song sequence begins and ends, in seconds from the file's start.
struct SongSequence {
    QString path;
    QList<std::pair<double, double>> parts;
    // Where each silence begins; silence i lies between parts i and i + 1.
    QList<double> silences;
};

// The audio frames of an MP3 or ADTS file: each frame's byte offset and the time it begins.
struct AudioFrameIndex {
    QList<qint64> offsets;
    int samplesPerFrame = 0;
    int sampleRate = 0;
    qint64 fileSize = 0;
    // The offset of the frame that holds the given second; fileSize past the end.
    qint64 byteAt(double seconds) const;
    // When the frame that holds the byte at offset begins.
    double secondsAt(qint64 offset) const;
    double seconds() const;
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
    // The same AAC audio in an MP4 container.
    static QString makeMp4(const QString& dir, const AacSpec& spec);
    // Encodes `seconds` of 44.1 kHz stereo noise into path with lame's defaults and the
    // extra arguments given (tags such as "--tt", "Old", "--add-id3v2"); false when a tool failed.
    static bool makeMp3At(const QString& path, double seconds = 1.0, const QStringList& lameArguments = {});

    // A 440 Hz tone, then digital silence, then the tone again, 44.1 kHz stereo, encoded with
    // lame at 128 kbit/s CBR.
    static QString makeToneSilenceTone(const QString& dir, double toneSeconds, double silenceSeconds,
                                       double toneAfterSeconds);

    // MP3 without a LAME info frame or tags (lame -t), so its bytes loop seamlessly; ADTS by
    // ffmpeg's encoder. Made once per dir for each set of parts, pause, codec and rate.
    static SongSequence makeSongSequence(const QString& dir, const SongSequenceSpec& spec);
    // Empty when the file holds neither MP3 nor ADTS frames from its first byte on.
    static AudioFrameIndex indexFrames(const QByteArray& data);

    // Songs of pink noise, each followed by a pause of the same noise at 1/200 of its level (what a
    // silence search takes for silence, without the identical frames of digital silence), cut out
    // of one repeatable noise so that no two stretches are alike; 44.1 kHz stereo, lame at
    // 128 kbit/s CBR without an info frame, so the file is audio frames only.
    static QString makeSongsWithPauses(const QString& dir, const QList<double>& songSeconds, double pauseSeconds);
    static QByteArray readFile(const QString& path);

    // Bits per second that the 7-byte ADTS header of every 1024-sample frame adds to the
    // encoder's own rate.
    static int adtsHeaderBitRate(int sampleRate);

private:
    static QString makeAac(const QString& dir, const AacSpec& spec, const QString& container, const QString& extension);
};

} // namespace Corvane::Tests
