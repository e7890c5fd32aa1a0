/*
 * Builds audio test files by running the sox, lame and ffmpeg command-line programs, and maps
 * encoded MP3 or ADTS bytes back to playing time. Generation goes in steps: sox writes PCM WAV
 * data, then lame or ffmpeg encodes it, with each program started through run(). Failures come
 * back as an empty path or result, so callers must check before using a file. Some makers reuse an
 * output that already exists, which works because its name carries the parameters. indexFrames()
 * walks frame headers to fill an AudioFrameIndex, whose methods then convert between seconds and
 * byte offsets.
 */
#include "tests/support/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include <algorithm>

namespace Corvane::Tests {

namespace {

// Blocks until the program ends and returns true only for a normal exit with code 0. Standard
// error is merged into standard output, so the warning on failure shows whatever the tool printed
// on either channel.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to ten seconds; a program that is not installed or not on the search path ends up
    // here.
    if (!process.waitForStarted(10000)) {
        qWarning().noquote() << program << "did not start:" << process.errorString();
        return false;
    }
    // Closing standard input gives the child end-of-file at once, so a tool that tries to read
    // from it cannot hang until the timeout.
    process.closeWriteChannel();
    // The two-minute limit covers the whole run. On a timeout the QProcess destructor kills the
    // child when this function returns.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ') << "failed:" << process.readAll();
        return false;
    }
    return true;
}

} // namespace

// Makes 16-bit pink noise at half volume. Rate, channels and length are all in the name, for
// example noise-44100-2ch-10s.wav, so an existing file can stand in for a new one. A new parameter
// that changes the sound must go into the name too, or stale files would be returned.
QString AudioFixtures::makeWav(const QString& dir, int sampleRate, int channels, double seconds)
{
    const QString path = QDir(dir).filePath(
        QStringLiteral("noise-%1-%2ch-%3s.wav").arg(sampleRate).arg(channels).arg(seconds));
    if (QFile::exists(path))
        return path;
    // The -R option makes sox seed its random generator the same way each time, so the same
    // arguments give repeatable noise.
    const QStringList arguments{QStringLiteral("-R"),        QStringLiteral("-n"),     QStringLiteral("-r"),
                                QString::number(sampleRate), QStringLiteral("-c"),     QString::number(channels),
                                QStringLiteral("-b"),        QStringLiteral("16"),     path,
                                QStringLiteral("synth"),     QString::number(seconds), QStringLiteral("pinknoise"),
                                QStringLiteral("vol"),       QStringLiteral("0.5")};
    return run(QStringLiteral("sox"), arguments) ? path : QString();
}

// Encodes on each call. The name, such as 128k-44100-2ch-id3.mp3, leaves out the duration, so an
// exists check like the one in makeWav() could return a file of another length.
QString AudioFixtures::makeMp3(const QString& dir, const Mp3Spec& spec)
{
    const QString wav = makeWav(dir, spec.sampleRate, spec.channels, spec.seconds);
    if (wav.isEmpty())
        return {};
    const QString path = QDir(dir).filePath(
        QStringLiteral("%1-%2-%3ch%4.mp3")
            .arg(spec.vbr ? QStringLiteral("vbr") : QString::number(spec.bitRateKbps) + 'k')
            .arg(spec.sampleRate)
            .arg(spec.channels)
            .arg(spec.id3v2 ? QStringLiteral("-id3") : QString()));
    // lame takes the rate in kHz, so 44100 is passed as 44.1. Naming it explicitly stops lame from
    // choosing a lower output rate for low bit rates. The modes are m for mono and j for joint
    // stereo.
    QStringList arguments{QStringLiteral("--quiet"), QStringLiteral("--resample"),
                          QString::number(spec.sampleRate / 1000.0), QStringLiteral("-m"),
                          spec.channels == 1 ? QStringLiteral("m") : QStringLiteral("j")};
    if (spec.vbr)
        arguments << QStringLiteral("-V") << QStringLiteral("4");
    else
        arguments << QStringLiteral("--cbr") << QStringLiteral("-b") << QString::number(spec.bitRateKbps);
    // The tag sits ahead of the first audio frame, so indexFrames() finds no sync at byte 0 of
    // such a file and returns an empty index.
    if (spec.id3v2) {
        arguments << QStringLiteral("--id3v2-only") << QStringLiteral("--tt") << QStringLiteral("Fixture Song")
                  << QStringLiteral("--ta") << QStringLiteral("Fixture Artist");
    }
    arguments << wav << path;
    return run(QStringLiteral("lame"), arguments) ? path : QString();
}

// The caller picks the path and the encoder options; the source is always 44.1 kHz stereo. The WAV
// is placed in the same directory as the result, which must already exist. The size check also
// rejects an encoder run that reports success but leaves nothing behind.
bool AudioFixtures::makeMp3At(const QString& path, double seconds, const QStringList& lameArguments)
{
    const QString wav = makeWav(QFileInfo(path).absolutePath(), 44100, 2, seconds);
    return !wav.isEmpty()
        && run(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + lameArguments + QStringList{wav, path})
        && QFileInfo(path).size() > 0;
}

QString AudioFixtures::makeAdts(const QString& dir, const AacSpec& spec)
{
    return makeAac(dir, spec, QStringLiteral("adts"), QStringLiteral("aac"));
}

QString AudioFixtures::makeMp4(const QString& dir, const AacSpec& spec)
{
    return makeAac(dir, spec, QStringLiteral("mp4"), QStringLiteral("mp4"));
}

// Shared by makeAdts() and makeMp4(). The container picks the ffmpeg muxer, while the extension
// only affects the name. The bit rate is in bits per second, so 128000 gives 128000-44100-2ch.aac.
// The -y option lets ffmpeg overwrite an earlier result instead of refusing.
QString AudioFixtures::makeAac(const QString& dir, const AacSpec& spec, const QString& container,
                               const QString& extension)
{
    const QString wav = makeWav(dir, spec.sampleRate, spec.channels, spec.seconds);
    if (wav.isEmpty())
        return {};
    const QString path = QDir(dir).filePath(
        QStringLiteral("%1-%2-%3ch.%4").arg(spec.bitRate).arg(spec.sampleRate).arg(spec.channels).arg(extension));
    const QStringList arguments{QStringLiteral("-nostdin"),
                                QStringLiteral("-hide_banner"),
                                QStringLiteral("-loglevel"),
                                QStringLiteral("error"),
                                QStringLiteral("-y"),
                                QStringLiteral("-i"),
                                wav,
                                QStringLiteral("-c:a"),
                                QStringLiteral("aac"),
                                QStringLiteral("-b:a"),
                                QString::number(spec.bitRate),
                                QStringLiteral("-f"),
                                container,
                                path};
    return run(QStringLiteral("ffmpeg"), arguments) ? path : QString();
}

QString AudioFixtures::makeToneSilenceTone(const QString& dir, double toneSeconds, double silenceSeconds,
                                           double toneAfterSeconds)
{
    const QString stem = QDir(dir).filePath(
        QStringLiteral("tone-%1-silence-%2-tone-%3").arg(toneSeconds).arg(silenceSeconds).arg(toneAfterSeconds));
    const QString wav = stem + QStringLiteral(".wav");
    const QString path = stem + QStringLiteral(".mp3");
    if (QFile::exists(path))
        return path;
    // Each part shares this format because sox joins only inputs with equal sample rate and
    // channel count.
    const QStringList format{QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                             QStringLiteral("2"),  QStringLiteral("-b"),    QStringLiteral("16")};
    // Returns the part's file name, or an empty string on failure. The silent part is the same 440
    // Hz sine at volume 0, so all three parts take the same route.
    const auto part = [&](const QString& name, double seconds, const QString& volume) {
        const QString file = stem + name;
        return run(QStringLiteral("sox"),
                   QStringList{QStringLiteral("-n")} + format
                       + QStringList{file, QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                                     QStringLiteral("440"), QStringLiteral("vol"), volume})
            ? file
            : QString();
    };
    const QString first = part(QStringLiteral("-a.wav"), toneSeconds, QStringLiteral("0.5"));
    const QString quiet = part(QStringLiteral("-b.wav"), silenceSeconds, QStringLiteral("0"));
    const QString last = part(QStringLiteral("-c.wav"), toneAfterSeconds, QStringLiteral("0.5"));
    if (first.isEmpty() || quiet.isEmpty() || last.isEmpty()
        || !run(QStringLiteral("sox"), QStringList{first, quiet, last, wav}))
        return {};
    const QStringList arguments{
        QStringLiteral("--quiet"), QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128"), wav, path};
    return run(QStringLiteral("lame"), arguments) ? path : QString();
}

SongSequence AudioFixtures::makeSongSequence(const QString& dir, const SongSequenceSpec& spec)
{
    const bool mp3 = spec.codec == SongSequenceSpec::Codec::Mp3;
    QStringList lengths;
    for (double seconds : spec.partSeconds)
        lengths << QString::number(seconds);
    const QString stem = QDir(dir).filePath(QStringLiteral("songs-%1-silence-%2-%3-%4")
                                                .arg(lengths.join(u'_'))
                                                .arg(spec.silenceSeconds)
                                                .arg(mp3 ? QStringLiteral("mp3") : QStringLiteral("adts"))
                                                .arg(spec.bitRate));
    // The timeline is worked out before the exists check, so a reused file still comes with its
    // times. Parts of 10 and 5 seconds with a 2 second silence give parts 0 to 10 and 12 to 17,
    // and one silence starting at 10. No silence comes before the first part or after the last.
    SongSequence sequence;
    double at = 0;
    for (qsizetype i = 0; i < spec.partSeconds.size(); ++i) {
        if (i > 0) {
            sequence.silences << at;
            at += spec.silenceSeconds;
        }
        sequence.parts.append({at, at + spec.partSeconds.at(i)});
        at += spec.partSeconds.at(i);
    }
    const QString path = stem + (mp3 ? QStringLiteral(".mp3") : QStringLiteral(".aac"));
    if (QFile::exists(path)) {
        sequence.path = path;
        return sequence;
    }

    const QStringList format{QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
                             QStringLiteral("2"),  QStringLiteral("-b"),    QStringLiteral("16")};
    static const char* const noises[] = {"pinknoise", "whitenoise", "brownnoise"};
    QStringList pieces;
    const QString quiet = stem + QStringLiteral("-quiet.wav");
    // The null input of sox is endless silence, so trim is what gives the file its length.
    if (!run(QStringLiteral("sox"),
             QStringList{QStringLiteral("-n")} + format
                 + QStringList{quiet, QStringLiteral("trim"), QStringLiteral("0"),
                               QString::number(spec.silenceSeconds)}))
        return {};
    for (qsizetype i = 0; i < spec.partSeconds.size(); ++i) {
        const QString piece = stem + QStringLiteral("-part%1.wav").arg(i);
        // Noise type and sine pitch both change with the index, so neighbouring parts sound
        // different: 220, 330, 440 Hz and so on. The fourth part is back at pink noise but has 550
        // Hz.
        const QStringList synth{QStringLiteral("-R"),
                                QStringLiteral("-n"),
                                format[0],
                                format[1],
                                format[2],
                                format[3],
                                format[4],
                                format[5],
                                piece,
                                QStringLiteral("synth"),
                                QString::number(spec.partSeconds.at(i)),
                                QString::fromLatin1(noises[i % 3]),
                                QStringLiteral("sine"),
                                QString::number(220 + 110 * i),
                                QStringLiteral("vol"),
                                QStringLiteral("0.4")};
        if (!run(QStringLiteral("sox"), synth))
            return {};
        if (i > 0)
            pieces << quiet;
        pieces << piece;
    }
    const QString wav = stem + QStringLiteral(".wav");
    if (!run(QStringLiteral("sox"), pieces + QStringList{wav}))
        return {};
    // The -t option stops lame from writing its info frame. That frame would otherwise be counted
    // by indexFrames() and shift later times by 1152 samples.
    const bool encoded = mp3
        ? run(QStringLiteral("lame"),
              {QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("--cbr"), QStringLiteral("-b"),
               QString::number(spec.bitRate), wav, path})
        : run(QStringLiteral("ffmpeg"),
              {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
               QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-c:a"),
               QStringLiteral("aac"), QStringLiteral("-b:a"), QString::number(spec.bitRate), QStringLiteral("-f"),
               QStringLiteral("adts"), path});
    // Runs before the result is checked, so these files go even when encoding failed. The silence
    // file can be listed several times; removing it again merely returns false.
    for (const QString& piece : pieces + QStringList{wav})
        QFile::remove(piece);
    if (!encoded)
        return {};
    sequence.path = path;
    return sequence;
}

// Steps from header to header without decoding. Data must begin with a frame, and the walk stops
// at the first place without a 12-bit sync, so trailing tags are not counted. No frames gives a
// default index.
AudioFrameIndex AudioFixtures::indexFrames(const QByteArray& data)
{
    static const int mp3Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int mp3SampleRates[] = {44100, 48000, 32000, 0};
    static const int adtsSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                          16000, 12000, 11025, 8000,  7350,  0,     0,     0};
    AudioFrameIndex index;
    index.fileSize = data.size();
    // The cast to quint8 matters because char may be signed, and 0xFF would then compare as -1.
    const auto byte = [&](qint64 at) { return int(quint8(data.at(at))); };
    qint64 at = 0;
    while (at + 7 <= data.size() && byte(at) == 0xFF && (byte(at + 1) & 0xF0) == 0xF0) {
        qint64 length = 0;
        if ((byte(at + 1) & 0x06) == 0) {
            // ADTS: layer bits 00.
            length = (qint64(byte(at + 3) & 0x03) << 11) | (qint64(byte(at + 4)) << 3) | (byte(at + 5) >> 5);
            index.sampleRate = adtsSampleRates[(byte(at + 2) >> 2) & 0x0F];
            index.samplesPerFrame = 1024;
        } else {
            // MPEG-1 Layer III, as lame writes it here.
            const int rate = mp3Rates[byte(at + 2) >> 4];
            index.sampleRate = mp3SampleRates[(byte(at + 2) >> 2) & 0x03];
            if (rate == 0 || index.sampleRate == 0)
                break;
            // A frame holds 1152 samples, hence 144 bytes per bit-rate unit over the sample rate.
            // Third byte 0x90 means 128 kbit/s at 44100 Hz: 18432000 / 44100 gives 417 bytes, and
            // 0x92 sets the padding bit for 418.
            length = 144000LL * rate / index.sampleRate + ((byte(at + 2) >> 1) & 0x01);
            index.samplesPerFrame = 1152;
        }
        // The length counts the header itself. A smaller value cannot be a real frame, and zero
        // would keep the loop in place forever.
        if (length < 7 || index.sampleRate == 0)
            break;
        index.offsets << at;
        at += length;
    }
    if (index.offsets.isEmpty())
        return {};
    return index;
}

// Rounds down to the start of the frame playing at that time: 1 second at 44100 Hz and 1152
// samples is 38.28, so frame 38. Times past the end give the file size.
qint64 AudioFrameIndex::byteAt(double seconds) const
{
    const qint64 frame = qint64(seconds * sampleRate / samplesPerFrame);
    if (frame < 0)
        return 0;
    return frame < offsets.size() ? offsets.at(frame) : fileSize;
}

double AudioFrameIndex::secondsAt(qint64 offset) const
{
    // The first offset beyond the given one, less one, is the frame containing it. With offsets 0,
    // 417 and 835, byte 500 falls in frame 1, about 0.026 seconds. This needs ascending offsets,
    // which indexFrames() provides. A negative offset is clamped to frame 0.
    const qsizetype frame = std::upper_bound(offsets.begin(), offsets.end(), offset) - offsets.begin() - 1;
    return double(qMax<qsizetype>(0, frame)) * samplesPerFrame / sampleRate;
}

double AudioFrameIndex::seconds() const { return double(offsets.size()) * samplesPerFrame / sampleRate; }

// Cuts songs and pauses in turn from one long stretch of noise, with a pause after the last song
// too. Songs of 30 and 20 seconds with 2 second pauses need 54 seconds. The names are fixed, so
// each call in a directory replaces the previous result.
QString AudioFixtures::makeSongsWithPauses(const QString& dir, const QList<double>& songSeconds, double pauseSeconds)
{
    const QString stem = QDir(dir).filePath(QStringLiteral("songs-with-pauses"));
    const QString noise = stem + QStringLiteral("-noise.wav");
    const QString wav = stem + QStringLiteral(".wav");
    const QString path = stem + QStringLiteral(".mp3");
    double total = 0;
    for (double seconds : songSeconds)
        total += seconds + pauseSeconds;
    if (!run(QStringLiteral("sox"),
             {QStringLiteral("-R"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
              QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), noise,
              QStringLiteral("synth"), QString::number(total), QStringLiteral("pinknoise"), QStringLiteral("vol"),
              QStringLiteral("0.5")}))
        return {};
    QStringList parts;
    double at = 0;
    // Takes the next stretch of noise and moves the position on, so consecutive parts are
    // contiguous in the source. Fixed notation with six decimals keeps late positions exact, where
    // the default of six significant digits would turn 1234.5678 into 1234.57.
    const auto cut = [&](double seconds, const QString& volume) {
        const QString part = stem + QStringLiteral("-%1.wav").arg(parts.size());
        if (!run(QStringLiteral("sox"),
                 {noise, part, QStringLiteral("trim"), QString::number(at, 'f', 6), QString::number(seconds, 'f', 6),
                  QStringLiteral("vol"), volume}))
            return false;
        parts << part;
        at += seconds;
        return true;
    };
    for (double seconds : songSeconds) {
        // Pauses are the same noise at 0.005 of the song level, about 46 dB lower, so they are
        // quiet but not digital silence.
        if (!cut(seconds, QStringLiteral("1")) || !cut(pauseSeconds, QStringLiteral("0.005")))
            return {};
    }
    if (!run(QStringLiteral("sox"), parts + QStringList{wav}))
        return {};
    for (const QString& part : parts)
        QFile::remove(part);
    QFile::remove(noise);
    const bool encoded = run(QStringLiteral("lame"),
                             {QStringLiteral("--quiet"), QStringLiteral("--cbr"), QStringLiteral("-b"),
                              QStringLiteral("128"), QStringLiteral("-q"), QStringLiteral("7"), QStringLiteral("-t"),
                              wav, path});
    QFile::remove(wav);
    return encoded ? path : QString();
}

// Returns an empty array when the file cannot be opened, which looks the same as an empty file
// except for the warning.
QByteArray AudioFixtures::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "cannot read" << path << file.errorString();
        return {};
    }
    return file.readAll();
}

// Bits per second spent on 7-byte ADTS headers, one for each 1024 samples. At 44100 Hz that is 56
// * 44100 / 1024, rounded down to 2411.
int AudioFixtures::adtsHeaderBitRate(int sampleRate) { return int(qint64(7) * 8 * sampleRate / 1024); }

} // namespace Corvane::Tests
