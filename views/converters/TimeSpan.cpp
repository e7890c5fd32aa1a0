/*
 * Reads, writes and formats spans held as whole microseconds. A variant yields its span directly
 * or has its text parsed, first as a number of days and then as a clock time. The text forms split
 * the magnitude by division and remainder, and differ in whether they keep days, fraction and
 * sign.
 */
#include "views/converters/TimeSpan.h"

#include <QRegularExpression>

#include <cmath>

namespace Corvane::Views {

namespace {

constexpr qint64 microsPerSecond = 1'000'000;

// Pads but does not cut, so callers first reduce the number with a remainder.
QString twoDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<TimeSpan::Value> TimeSpan::from(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Value>())
        return value.value<Value>();
    if (!value.isValid())
        return std::nullopt;
    return parse(value.toString());
}

std::optional<TimeSpan::Value> TimeSpan::parse(const QString& text)
{
    // The groups are sign, days, hours, minutes, seconds and fraction, in that order.
    static const QRegularExpression clock(QStringLiteral(R"(^\s*(-)?(?:(\d{1,8})\.)?(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,7}))?)?\s*$)"));
    static const QRegularExpression days(QStringLiteral(R"(^\s*(-)?(\d{1,8})\s*$)"));
    if (const auto match = days.match(text); match.hasMatch()) {
        // A bare "2" means two days, 172800000000 microseconds. The limit of eight digits keeps
        // this product within 64 bits.
        const qint64 micros = match.captured(2).toLongLong() * 86400 * microsPerSecond;
        return Value(match.captured(1).isEmpty() ? micros : -micros);
    }
    const auto match = clock.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 d = match.captured(2).toLongLong();
    const qint64 h = match.captured(3).toLongLong();
    const qint64 m = match.captured(4).toLongLong();
    // A group that took no part captures empty text, which converts to 0, so "1:30" has zero
    // seconds.
    const qint64 s = match.captured(5).toLongLong();
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    // Padding on the right gives tenths of a microsecond: ".5" becomes 5000000, and a tenth of
    // that is 500000 microseconds.
    const QString fraction = match.captured(6).leftJustified(7, QLatin1Char('0'));
    const qint64 ticks = match.captured(6).isEmpty() ? 0 : fraction.toLongLong();
    const qint64 micros = (((d * 24 + h) * 60 + m) * 60 + s) * microsPerSecond + ticks / 10;
    return Value(match.captured(1).isEmpty() ? micros : -micros);
}

QString TimeSpan::text(Value span)
{
    const qint64 all = span.count();
    const qint64 magnitude = all < 0 ? -all : all;
    const qint64 seconds = magnitude / microsPerSecond;
    const qint64 micros = magnitude % microsPerSecond;
    QString result = all < 0 ? QStringLiteral("-") : QString();
    if (seconds >= 86400)
        result += QString::number(seconds / 86400) + QLatin1Char('.');
    result += twoDigits(seconds / 3600 % 24) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    // Written as seven digits to match parse: 500000 microseconds gives ".5000000".
    if (micros)
        result += QLatin1Char('.') + QStringLiteral("%1").arg(micros * 10, 7, 10, QLatin1Char('0'));
    return result;
}

QString TimeSpan::formatHoursMinutesSeconds(Value span)
{
    // The cast drops the fraction toward zero. Hours wrap below, so 25 hours gives "01:00:00".
    const qint64 all = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    const qint64 seconds = all < 0 ? -all : all;
    return twoDigits(seconds / 3600 % 24) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString TimeSpan::formatMinutesSeconds(Value span)
{
    const qint64 all = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    const qint64 seconds = all < 0 ? -all : all;
    // Minutes wrap at 60, so 3725 seconds gives "02:05".
    return twoDigits(seconds / 60 % 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

double TimeSpan::totalSeconds(Value span)
{
    // Casting before dividing keeps the fraction of a second.
    return static_cast<double>(span.count()) / microsPerSecond;
}

TimeSpan::Value TimeSpan::fromSeconds(double seconds)
{
    // Rounding keeps a product just under a whole microsecond from losing one, as truncation
    // would.
    return Value(static_cast<qint64>(std::llround(seconds * microsPerSecond)));
}

} // namespace Corvane::Views
