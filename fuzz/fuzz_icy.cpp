// Reads arbitrary bytes as an ICY answer header and as a metadata block. Every reader answers
// (a null text is the only caller's error), and what the analyzer promises holds: the same lines
// read alike with CR LF and bare LF ends, a field put first wins, names are file-name safe, a
// title written into a block reads back.
#include "common/NameCleaner.h"
#include "common/shoutcast/IcyAnalyzer.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

using Corvane::Common::NameCleaner;
using Corvane::Common::IcyAnalyzer::IcyAnalyzer;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The readers refuse a null text; an empty one is fine.
QString nonNull(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QString latin1(const uint8_t* data, size_t size)
{
    return nonNull(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
}

bool hasUnsafeSymbol(const QString& text)
{
    for (QChar c : text) {
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return true;
    }
    return false;
}

struct HeaderFields {
    bool ok;
    quint32 metaint;
    quint32 bitrate;
    QString type;
    QString name;
    QString genre;

    bool operator==(const HeaderFields&) const = default;
};

HeaderFields readHeader(const IcyAnalyzer& icy, const QString& header)
{
    return {icy.CheckIcyHeadersOkStatus(header), icy.GetIcyMetaint(header),    icy.GetIcyBitrate(header),
            icy.GetIcyStreamType(header),        icy.GetIcyStreamName(header), icy.GetIcyGenre(header)};
}

void checkHeader(const IcyAnalyzer& icy, const QString& text, quint32 metaint, quint32 kbits, const QString& name)
{
    const QString lines = nonNull(QString(text).remove(u'\r'));
    const HeaderFields lf = readHeader(icy, lines);
    require(lf.bitrate % 1000 == 0);
    require(!lf.type.contains(u' '));
    require(!lf.name.isEmpty() && !hasUnsafeSymbol(lf.name));
    require(!lf.genre.isEmpty() && !hasUnsafeSymbol(lf.genre));
    require(readHeader(icy, nonNull(QString(lines).replace(u'\n', QLatin1String("\r\n")))) == lf);

    // A status line and fields in front of everything else.
    const QString front = QStringLiteral("ICY 200 OK\r\nicy-metaint: %1\r\nICY-BR:%2\r\nicy-name:%3\r\n")
                              .arg(metaint)
                              .arg(kbits)
                              .arg(name);
    const HeaderFields fronted = readHeader(icy, front + text);
    require(fronted.ok);
    require(fronted.metaint == metaint);
    require(fronted.bitrate == kbits * 1000);
    const QString cleaned = NameCleaner().GetNameWithoutWrongSymbols(nonNull(name.trimmed()), QString());
    require(fronted.name == (cleaned.isNull() ? QStringLiteral("undefined_name") : cleaned));
    if (!text.contains(u'\r'))
        require(fronted.genre == lf.genre);
}

QString withoutTitleEnds(QString text)
{
    text.remove(QChar(u'\0'));
    while (text.contains(QLatin1String("';")))
        text.remove(QLatin1String("';"));
    return nonNull(text);
}

void checkMetadata(const IcyAnalyzer& icy, const QString& text, const QString& title)
{
    const QString read = icy.GetIcyTegChangeName(text);
    require(!read.contains(QChar(u'\0')));
    if (text.isEmpty()) {
        require(icy.GetIcyArtistName(text) == QLatin1String("Unknown"));
        require(icy.GetIcyTitleName(text) == QLatin1String("Unknown"));
    } else {
        require(icy.GetIcyArtistName(text) == read);
        require(icy.GetIcyTitleName(text) == read);
    }

    if (QString(text).remove(QLatin1String(";StreamUrl=")).isEmpty()) {
        bool refused = false;
        try {
            icy.GetClearedIcyTag(text);
        } catch (const std::out_of_range&) {
            refused = true;
        }
        require(refused);
    } else {
        const QString cleared = icy.GetClearedIcyTag(text);
        require(cleared.endsWith(QLatin1String(";StreamUrl='';")));
        require(icy.GetClearedIcyTag(cleared) == cleared);
    }

    // A title without the value's end mark reads back from a block, whatever the address holds.
    const QString block = QLatin1String("StreamTitle='") + title + QLatin1String("';StreamUrl='") + text
        + QLatin1String("';") + QString(16, QChar(u'\0'));
    require(icy.GetIcyTegChangeName(block) == title);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const quint32 metaint = quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
    const quint32 kbits = (quint32(data[4]) << 16 | quint32(data[5]) << 8 | data[6]) % 4294967;
    const size_t split = 8 + (size - 8) * data[7] / 256;
    const QString text = latin1(data + 8, size - 8);
    const QString piece = latin1(data + 8, split - 8);
    const QString name = nonNull(QString(piece).remove(u'\r').remove(u'\n'));
    const IcyAnalyzer icy;
    checkHeader(icy, text, metaint, kbits, name);
    checkMetadata(icy, text, withoutTitleEnds(piece));

    const QString continuous = icy.GetIcyNameForContinueSaving(name);
    require(!hasUnsafeSymbol(continuous));
    return 0;
}
