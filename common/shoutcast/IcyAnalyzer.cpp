#include "common/shoutcast/IcyAnalyzer.h"

#include "common/NameCleaner.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace Corvane::Common::IcyAnalyzer {

namespace {

constexpr QLatin1String DefaultStreamName{"undefined_name"};
constexpr QLatin1String DefaultGenre{"undefined_ganre"};
constexpr QLatin1String UnknownTag{"Unknown"};
constexpr QLatin1String StreamTitleKey{"StreamTitle='"};

void requireText(const QString& text)
{
    if (text.isNull())
        throw std::invalid_argument("ICY text is null");
}

// Header lines without their line ends; a bare LF is accepted as well as CR LF.
QStringList headerLines(const QString& header)
{
    QStringList lines;
    for (QString line : header.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The trimmed value of the first line whose name is fieldName; nullopt when none is.
std::optional<QString> headerValue(const QString& header, QLatin1String fieldName)
{
    for (const QString& line : headerLines(header)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        if (QStringView(line).left(colon).trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return std::nullopt;
}

// The decimal number the value starts with; nullopt when there is none or it needs
// more than 32 bits.
std::optional<quint32> leadingNumber(const QString& value)
{
    qsizetype i = value.startsWith(u'+') ? 1 : 0;
    const qsizetype firstDigit = i;
    quint64 number = 0;
    for (; i < value.size() && value.at(i) >= u'0' && value.at(i) <= u'9'; ++i) {
        number = number * 10 + (value.at(i).unicode() - u'0');
        if (number > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (i == firstDigit)
        return std::nullopt;
    return quint32(number);
}

QString safeName(const std::optional<QString>& value, QLatin1String fallback)
{
    if (!value)
        return fallback;
    const QString name = NameCleaner().GetNameWithoutWrongSymbols(*value, QString());
    return name.isNull() ? QString(fallback) : name;
}

bool isFieldNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// True when text is the rest of a block after a value: nothing but blanks, or the
// start of the next field (Name=').
bool endsValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i == text.size())
        return true;
    const qsizetype nameStart = i;
    while (i < text.size() && isFieldNameChar(text.at(i)))
        ++i;
    return i > nameStart && text.mid(i).startsWith(u"='");
}

// The StreamTitle value. Titles may hold quotes and semicolons, so the value ends
// at the first "';" that is followed by the next field or by the end of the block;
// failing that at the first "';" (junk after it), and without any "';" at the end of
// the block (a block cut short).
QString streamTitle(const QString& metadata)
{
    QString text = metadata;
    text.remove(QChar(u'\0'));
    const qsizetype keyAt = text.indexOf(StreamTitleKey);
    if (keyAt < 0)
        return QStringLiteral("");
    const QStringView value = QStringView(text).mid(keyAt + StreamTitleKey.size());

    qsizetype firstEnd = -1;
    for (qsizetype at = value.indexOf(u"';"); at >= 0; at = value.indexOf(u"';", at + 1)) {
        if (endsValue(value.mid(at + 2)))
            return value.left(at).toString();
        if (firstEnd < 0)
            firstEnd = at;
    }
    if (firstEnd >= 0)
        return value.left(firstEnd).toString();

    QStringView cut = value;
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    if (cut.endsWith(u'\''))
        cut.chop(1);
    return cut.toString();
}

} // namespace

bool IcyAnalyzer::CheckIcyHeadersOkStatus(const QString& header) const
{
    requireText(header);
    const QStringList lines = headerLines(header);
    return !lines.isEmpty() && lines.first().contains(QLatin1String("200 OK"));
}

quint32 IcyAnalyzer::GetIcyMetaint(const QString& header) const
{
    requireText(header);
    const std::optional<QString> value = headerValue(header, QLatin1String("icy-metaint"));
    return value ? leadingNumber(*value).value_or(0) : 0;
}

quint32 IcyAnalyzer::GetIcyBitrate(const QString& header) const
{
    requireText(header);
    const std::optional<QString> value = headerValue(header, QLatin1String("icy-br"));
    const std::optional<quint32> kbits = value ? leadingNumber(*value) : std::nullopt;
    if (!kbits || *kbits > 0xFFFFFFFFu / 1000)
        return 0;
    return *kbits * 1000;
}

QString IcyAnalyzer::GetIcyStreamType(const QString& header) const
{
    requireText(header);
    QString type = headerValue(header, QLatin1String("Content-Type")).value_or(QStringLiteral(""));
    type.remove(u' ');
    return type;
}

QString IcyAnalyzer::GetIcyStreamName(const QString& header) const
{
    requireText(header);
    return safeName(headerValue(header, QLatin1String("icy-name")), DefaultStreamName);
}

QString IcyAnalyzer::GetIcyGenre(const QString& header) const
{
    requireText(header);
    return safeName(headerValue(header, QLatin1String("icy-genre")), DefaultGenre);
}

QString IcyAnalyzer::GetIcyTegChangeName(const QString& metadata) const
{
    requireText(metadata);
    return streamTitle(metadata);
}

QString IcyAnalyzer::GetClearedIcyTag(const QString& metadata) const
{
    requireText(metadata);
    const QStringList pieces = metadata.split(QLatin1String(";StreamUrl="), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        throw std::out_of_range("metadata holds nothing before StreamUrl");
    return pieces.first() + QLatin1String(";StreamUrl='';");
}

QString IcyAnalyzer::GetIcyArtistName(const QString& metadata) const
{
    return metadata.isEmpty() ? QString(UnknownTag) : streamTitle(metadata);
}

QString IcyAnalyzer::GetIcyTitleName(const QString& metadata) const
{
    return metadata.isEmpty() ? QString(UnknownTag) : streamTitle(metadata);
}

QString IcyAnalyzer::GetIcyNameForContinueSaving(const QString& streamName) const
{
    requireText(streamName);
    const QString name = safeName(streamName, DefaultStreamName);
    // A fixed pattern, not the user's culture: the name must hold no separators.
    const QDateTime local = Platform::Clock::current().utcNow().toLocalTime();
    return name + u'_' + QLocale::c().toString(local, u"dd_MM_yyyy_HH-mm-ss");
}

} // namespace Corvane::Common::IcyAnalyzer
