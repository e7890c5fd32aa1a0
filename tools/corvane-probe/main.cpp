// Prints what the stream analysis reads from a stream address or an audio file:
// the ICY header fields, the current title and the frame decoders' findings.

#include "IcyProbe.h"

#include "common/shoutcast/AacFrameDecoder.h"
#include "common/shoutcast/IcyAnalyzer.h"
#include "common/shoutcast/Mp3ByteDecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <exception>

using namespace Corvane::Common;

namespace {

QTextStream out(stdout);

void printIcyFields(const QString& header, const QString& metadata)
{
    const IcyAnalyzer::IcyAnalyzer icy;
    out << "status ok:    " << (icy.CheckIcyHeadersOkStatus(header) ? "yes" : "no") << "\n"
        << "icy-metaint:  " << icy.GetIcyMetaint(header) << "\n"
        << "icy-br:       " << icy.GetIcyBitrate(header) << " bit/s\n"
        << "content type: " << icy.GetIcyStreamType(header) << "\n"
        << "icy-name:     " << icy.GetIcyStreamName(header) << "\n"
        << "icy-genre:    " << icy.GetIcyGenre(header) << "\n";
    if (!metadata.isEmpty())
        out << "StreamTitle:  " << icy.GetIcyTegChangeName(metadata) << "\n";
}

// ADTS data can pass for MPEG frames, so the stream type decides which decoder reads it.
void printDecoders(const QByteArray& audio, bool adts)
{
    if (adts) {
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
        out << "MPEG audio:   " << mp3.BitRate() << " bit/s avg (" << mp3.MinBitrate() << "-" << mp3.MaxBitrate()
            << " kbit/s" << (mp3.IsVBR() ? ", VBR" : "") << "), " << mp3.SampleRate() << " Hz, "
            << (mp3.IsStereo() ? "stereo" : "mono") << ", " << mp3.Frames().size() << " frames\n";
        return;
    }
    out << "no MPEG audio frames found in " << audio.size() << " bytes\n";
}

int probe(const QString& target)
{
    const QUrl url(target);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        const IcyCapture capture = captureIcyStream(url, 256 * 1024, 10000);
        if (!capture.error.isEmpty()) {
            out << "error: " << capture.error << "\n";
            return 1;
        }
        printIcyFields(capture.header, capture.lastMetadata);
        const QString type = IcyAnalyzer::IcyAnalyzer().GetIcyStreamType(capture.header);
        printDecoders(capture.audio, type.contains(QLatin1String("aac"), Qt::CaseInsensitive));
        return 0;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "error: " << file.errorString() << "\n";
        return 1;
    }
    const QString suffix = target.section(QLatin1Char('.'), -1).toLower();
    printDecoders(file.read(1024 * 1024), suffix == QLatin1String("aac") || suffix == QLatin1String("adts"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        out << "usage: corvane-probe <audio file | http://stream-address> ...\n";
        return 0;
    }
    int result = 0;
    for (const QString& target : args) {
        out << "== " << target << "\n";
        try {
            result |= probe(target);
        } catch (const std::exception& e) {
            out << "error: " << e.what() << "\n";
            result = 1;
        }
        out.flush();
    }
    return result;
}
