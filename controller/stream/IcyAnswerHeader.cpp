/*
 * Parses a stream server's answer header afresh on each call from the raw bytes it keeps. The
 * accessors split those bytes into lines first: the status code comes from the first line, the
 * fields from the later ones. The metadata interval and the redirect target build on the field
 * lookup, so for both the first field of a name wins.
 */
#include "controller/stream/IcyAnswerHeader.h"

#include "controller/stream/IcyText.h"

#include <QList>
#include <QStringList>

namespace Corvane::Controller::Stream {

namespace {

// The views point into raw, which must outlive them. "A\r\n\r\n" gives two lines, "A" and an empty
// one.
QList<QByteArrayView> headerLines(const QByteArray& raw)
{
    QList<QByteArrayView> lines;
    QByteArrayView rest(raw);
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IcyAnswerHeader::IcyAnswerHeader(QByteArray raw) : m_raw(std::move(raw)) {}

int IcyAnswerHeader::statusCode() const
{
    const QList<QByteArrayView> lines = headerLines(m_raw);
    if (lines.isEmpty())
        return 0;
    const QList<QByteArray> parts = lines.first().toByteArray().simplified().split(' ');
    // Three characters alone do not make a code: "-12" and "099" both pass here and end as 0
    // through the lower bound of 100.
    if (parts.size() < 2 || parts.at(1).size() != 3)
        return 0;
    bool ok = false;
    const int code = parts.at(1).toInt(&ok);
    return ok && code >= 100 ? code : 0;
}

std::optional<QByteArray> IcyAnswerHeader::value(QByteArrayView name) const
{
    const QList<QByteArrayView> lines = headerLines(m_raw);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && equalsIgnoringCase(line.first(colon).trimmed(), name))
            return line.sliced(colon + 1).trimmed().toByteArray();
    }
    return std::nullopt;
}

QString IcyAnswerHeader::text() const
{
    QStringList lines;
    for (const QByteArrayView line : headerLines(m_raw))
        lines.append(IcyText::decode(line.toByteArray()));
    return lines.join(QLatin1Char('\n'));
}

IcyAnswerHeader::Metaint IcyAnswerHeader::metaint() const
{
    const std::optional<QByteArray> text = value("icy-metaint");
    if (!text)
        return {};
    // Ten digits are enough for 4294967295, the largest quint32, and cannot overflow the 64-bit
    // sum below.
    if (text->isEmpty() || text->size() > 10)
        return {MetaintState::Unreadable, 0};
    quint64 number = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9')
            return {MetaintState::Unreadable, 0};
        number = number * 10 + quint64(c - '0');
    }
    if (number > 0xFFFFFFFFull)
        return {MetaintState::Unreadable, 0};
    if (number < MinMetaint || number > MaxMetaint)
        return {MetaintState::OutOfRange, quint32(number)};
    return {MetaintState::Valid, quint32(number)};
}

QString IcyAnswerHeader::location() const
{
    const std::optional<QByteArray> target = value("Location");
    if (!target)
        return {};
    QByteArray url = *target;
    if (const qsizetype link = url.indexOf("link="); link >= 0)
        url = url.mid(link + 5);
    url.replace(' ', QByteArray()).replace('\t', QByteArray());
    return IcyText::decode(url);
}

} // namespace Corvane::Controller::Stream
