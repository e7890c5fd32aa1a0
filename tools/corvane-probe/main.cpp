// Prints what the stream analysis reads from a stream address or an audio file:
// the ICY header fields, the current title and the frame decoders' findings.

#include "IcyProbe.h"
#include "StreamRecording.h"

#include "api/services/AppServices.h"
#include "common/shoutcast/AacFrameDecoder.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "common/shoutcast/Mp3ByteDecoder.h"
#include "controller/stream/IcyText.h"
#include "platform/app/ProcessLifetime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <exception>

using namespace Corvane::Common;

namespace {

// Shared by the print helpers and main. It buffers, which is why main flushes it after each
// target.
QTextStream out(stdout);

// The most that is read of a file, counted from behind its tags; a shorter file is read to its
// end.
constexpr qint64 FileAudioBytes = 1024 * 1024;

// What --bytes and --timeout change. The option help in main repeats these defaults as 262144 and
// 10, so change them together.
struct Limits {
    qint64 streamAudioBytes = 256 * 1024;
    int stallTimeoutMs = 10000;
};

// Where the audio starts behind any ID3v2 tags at the file's start; covers can make a tag
// larger than what is read of the audio.
qint64 audioStart(QFile& file)
{
    // Each turn reads one tag header and moves at behind that tag, so several tags in a row are
    // skipped. Whatever is not a whole, valid header ends the loop, and a file without a tag gives
    // 0.
    qint64 at = 0;
    for (;;) {
        if (!file.seek(at))
            return at;
        const QByteArray head = file.read(10);
        const auto byte = [&](int i) { return quint8(head[i]); };
        // The length is tested first, because byte() would otherwise index past a short read. The
        // remaining tests follow the ID3v2 header: version bytes are below 0xFF and size bytes
        // have their top bit clear, so data that merely begins with "ID3" is less likely to be
        // skipped as a tag.
        if (head.size() < 10 || !head.startsWith("ID3") || byte(3) == 0xFF || byte(4) == 0xFF
            || ((byte(6) | byte(7) | byte(8) | byte(9)) & 0x80) != 0)
            return at;
        // The size has seven bits in each of its four bytes. The bytes 00 00 02 01 give 2 << 7 | 1
        // = 257, so a tag without a footer moves at by 267.
        const qint64 size = qint64(byte(6)) << 21 | qint64(byte(7)) << 14 | qint64(byte(8)) << 7 | byte(9);
        // Bit 0x10 of the flags announces a footer of 10 bytes. The size field counts neither the
        // footer nor the 10 bytes of the header, so both are added.
        const qint64 footer = (byte(5) & 0x10) != 0 ? 10 : 0;
        at += 10 + size + footer;
    }
}

void printIcyFields(const IcyCapture& capture)
{
    const IcyAnalyzer::IcyAnalyzer icy;
    const QString& header = capture.header;
    // The metaint is the value the capture parsed; the other fields are read anew from the header
    // text. The free texts among them go through terminalText, as the server chooses what they
    // hold.
    out << "status ok:    " << (icy.CheckIcyHeadersOkStatus(header) ? "yes" : "no") << "\n"
        << "icy-metaint:  " << capture.metaint.value << "\n"
        << "icy-br:       " << icy.GetIcyBitrate(header) << " bit/s\n"
        << "content type: " << terminalText(icy.GetIcyStreamType(header)) << "\n"
        << "icy-name:     " << terminalText(icy.GetIcyStreamName(header)) << "\n"
        << "icy-genre:    " << terminalText(icy.GetIcyGenre(header)) << "\n";
    // toLatin1 turns the characters back into single bytes for decode to judge: U+00C3 U+00A9
    // become the bytes C3 A9, which read as UTF-8 are one é. Without metadata the title line is
    // left out.
    if (!capture.lastMetadata.isEmpty())
        // Read as the app's reader reads a title: its bytes as UTF-8, else ISO-8859-1.
        out << "StreamTitle:  "
            << terminalText(Corvane::Controller::Stream::IcyText::decode(
                   icy.GetIcyTegChangeName(capture.lastMetadata).toLatin1()))
            << "\n";
}

// ADTS data can pass for MPEG frames, so the stream type decides which decoder reads it.
void printDecoders(const QByteArray& audio, bool adts)
{
    if (adts) {
        // A null result means there is nothing to show, and control falls through to the message
        // with the byte count, which tells an empty read from audio in another format.
        if (const auto aac = ShoutCast::AacFrameDecoder().AddFilePiece(audio)) {
            out << "ADTS AAC:     " << aac->BitRate() << " bit/s avg, " << aac->SamplingRate() << " Hz, "
                << aac->NumberOfChannels() << " channel(s)\n";
            return;
        }
        out << "no ADTS frames found in " << audio.size() << " bytes\n";
        return;
    }
    ShoutCast::Mp3ByteDecoder mp3;
    mp3.AddFilePiece(audio, audio.size());
    if (mp3.HasFoundFrames()) {
        // Mind the units: the average is printed in bit/s and the range in kbit/s, so a constant
        // stream reads as 128000 bit/s avg (128-128 kbit/s).
        out << "MPEG audio:   " << mp3.BitRate() << " bit/s avg (" << mp3.MinBitrate() << "-" << mp3.MaxBitrate()
            << " kbit/s" << (mp3.IsVBR() ? ", VBR" : "") << "), " << mp3.SampleRate() << " Hz, "
            << (mp3.IsStereo() ? "stereo" : "mono") << ", " << mp3.Frames().size() << " frames\n";
        return;
    }
    out << "no MPEG audio frames found in " << audio.size() << " bytes\n";
}

// The engine reads and writes the app's settings, and the media framework keeps a cache: the
// probe's own go to a folder under --out, so the app's settings stay untouched and nothing
// outside --out is written.
void keepUserFilesUnder(const QString& outFolder)
{
    // Made absolute because the XDG base directory rules have relative paths ignored, and --out
    // may well be relative.
    const QDir own(QDir(outFolder).absoluteFilePath(QStringLiteral(".corvane-probe")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(own.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(own.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(own.filePath(QStringLiteral("cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(own.filePath(QStringLiteral("state"))));
}

// Returns 0 or 1 for one target. Whatever has neither the http nor the https scheme is opened as a
// file path.
int probe(const QString& target, const Limits& limits)
{
    const QUrl url(target);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        const IcyCapture capture = captureIcyStream(url, limits.streamAudioBytes, limits.stallTimeoutMs);
        // Comes before the check of the error, so that a stream whose audio fell short still shows
        // what its header says.
        if (capture.headerRead)
            printIcyFields(capture);
        if (!capture.error.isEmpty()) {
            out << "error: " << capture.error << "\n";
            return 1;
        }
        const QString type = IcyAnalyzer::IcyAnalyzer().GetIcyStreamType(capture.header);
        printDecoders(capture.audio, type.contains(QLatin1String("aac"), Qt::CaseInsensitive));
        return 0;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "error: " << file.errorString() << "\n";
        return 1;
    }
    const qint64 start = audioStart(file);
    if (start > 0)
        out << "ID3v2 tag:    " << start << " bytes, skipped\n";
    // Needed even when start is 0, since audioStart has moved the file position by reading a tag
    // header.
    if (!file.seek(start)) {
        out << "error: " << file.errorString() << "\n";
        return 1;
    }
    // A file brings no content type, so its suffix chooses the decoder: "show.AAC" is read as
    // ADTS, "show.mp3" and unknown suffixes as MPEG audio.
    const QString suffix = target.section(QLatin1Char('.'), -1).toLower();
    printDecoders(file.read(FileAudioBytes), suffix == QLatin1String("aac") || suffix == QLatin1String("adts"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Made first: its end stops the engine's threads before main returns.
    const Corvane::Platform::ProcessLifetime lifetime;
    // The process's services, handed out through the static names; they end before the lifetime.
    const Corvane::Api::AppServices services;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints what the stream analysis reads from stream addresses and audio files."));
    parser.addHelpOption();
    const QCommandLineOption bytesOption(QStringLiteral("bytes"),
                                         QStringLiteral("Audio bytes to read from a stream (262144)."),
                                         QStringLiteral("count"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"), QStringLiteral("Seconds a stream may send nothing before the probe gives up (10)."),
        QStringLiteral("seconds"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("record: the folder the recordings go to."), QStringLiteral("folder"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("record: stop after this many seconds (until a signal)."),
                                           QStringLiteral("count"));
    const QCommandLineOption hourOption(QStringLiteral("hour-seconds"),
                                        QStringLiteral("record: the length of one recorded file (3600)."),
                                        QStringLiteral("count"));
    const QCommandLineOption cutOption(QStringLiteral("cut"),
                                       QStringLiteral("record: cut songs at the track events of the --xmpp account."));
    const QCommandLineOption xmppOption(QStringLiteral("xmpp"),
                                        QStringLiteral("record --cut: the XMPP account the track events come to."),
                                        QStringLiteral("jid"));
    const QCommandLineOption xmppPasswordOption(QStringLiteral("xmpp-password"),
                                                QStringLiteral("record --cut: the password of the XMPP account."),
                                                QStringLiteral("password"));
    const QCommandLineOption xmppHostOption(
        QStringLiteral("xmpp-host"), QStringLiteral("record --cut: the XMPP server to connect to (the JID's domain)."),
        QStringLiteral("host:port"));
    parser.addOptions({bytesOption, timeoutOption, outOption, secondsOption, hourOption, cutOption, xmppOption,
                       xmppPasswordOption, xmppHostOption});
    parser.addPositionalArgument(
        QStringLiteral("targets"), QStringLiteral("Audio files and http:// stream addresses."),
        QStringLiteral("<audio file | http://stream-address> ... | record <http://stream-address>"));
    parser.process(app);

    Limits limits;
    bool ok = true;
    if (parser.isSet(bytesOption)) {
        // toLongLong sets ok to false for text that is no number, and the next line also refuses
        // zero and negative counts.
        limits.streamAudioBytes = parser.value(bytesOption).toLongLong(&ok);
        ok = ok && limits.streamAudioBytes > 0;
    }
    if (ok && parser.isSet(timeoutOption)) {
        const double seconds = parser.value(timeoutOption).toDouble(&ok);
        // The upper bound keeps the product below at 3600000 or less, well inside an int; 2.5
        // seconds become 2500 ms.
        ok = ok && seconds > 0 && seconds <= 3600;
        limits.stallTimeoutMs = int(seconds * 1000);
    }
    if (!ok) {
        QTextStream(stderr) << "corvane-probe: --bytes takes a positive count, --timeout a number of seconds\n";
        return 2;
    }

    const QStringList targets = parser.positionalArguments();
    // value() gives an empty string for an index that does not exist, so a missing address is
    // caught by the size check below. An audio file that is itself named record can be given as
    // ./record.
    if (targets.value(0) == QLatin1String("record")) {
        RecordOptions record;
        record.address = targets.value(1);
        record.outFolder = parser.value(outOption);
        record.stallTimeoutMs = limits.stallTimeoutMs;
        bool valid = targets.size() == 2 && !record.outFolder.isEmpty();
        // Reads one positive count. toInt writes into valid, so both "abc" and "0" end in the
        // usage text, and once valid is false later options are not parsed and cannot set it back.
        // An option that is not given leaves its 0 in place.
        const auto count = [&](const QCommandLineOption& option, int* value) {
            if (valid && parser.isSet(option)) {
                *value = parser.value(option).toInt(&valid);
                valid = valid && *value > 0;
            }
        };
        count(secondsOption, &record.seconds);
        count(hourOption, &record.hourSeconds);
        record.cut = parser.isSet(cutOption);
        record.xmppJid = parser.value(xmppOption);
        record.xmppPassword = parser.value(xmppPasswordOption);
        record.xmppHost = parser.value(xmppHostOption);
        // Cutting needs an account with an @ and a password. Without --cut the XMPP values are
        // passed along but recordStream does not use them.
        if (record.cut)
            valid = valid && record.xmppJid.contains(QLatin1Char('@')) && parser.isSet(xmppPasswordOption);
        if (!valid) {
            QTextStream(stderr) << "usage: corvane-probe record <http://stream-address> --out folder [--seconds count]"
                                   " [--hour-seconds count] [--cut --xmpp jid --xmpp-password password"
                                   " [--xmpp-host host:port]]\n";
            return 2;
        }
        // Has to come before recordStream, which builds the controller: the variables must be set
        // by the time the engine looks up its folders.
        keepUserFilesUnder(record.outFolder);
        return recordStream(record);
    }
    if (targets.isEmpty()) {
        out << "usage: corvane-probe [--bytes count] [--timeout seconds] <audio file | http://stream-address> ...\n";
        return 0;
    }
    int result = 0;
    for (const QString& target : targets) {
        out << "== " << target << "\n";
        try {
            // The OR keeps an earlier failure: results of 1, 0 and 0 end in exit code 1. An
            // exception is caught for its own target, so the remaining ones are still probed.
            result |= probe(target, limits);
        } catch (const std::exception& e) {
            out << "error: " << e.what() << "\n";
            result = 1;
        }
        // Shows each result before the next target, which may take until its timeout.
        out.flush();
    }
    return result;
}
