/*
 * Converts between the texts of whole numbers, booleans and dates and their values, keeping no
 * state between calls. Integers take a quick path chosen by text length and fall back to a general
 * parser for unusual forms, which works on decimal digits and a power of ten, never on floating
 * point. Dates are held to the years 1 to 9999 in both directions. Parsing reports failure through
 * its return value, and writing a date appends either the whole text or nothing.
 */
#include "types/json/ScalarCodec.h"

#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace Corvane::Types::Json {

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z.
constexpr qint64 MinDateMs = -62135596800000LL;
constexpr qint64 MaxDateMs = 253402300799999LL;

// These are the four white space characters of JSON; any other, such as a form feed, makes the
// text invalid.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The forms beyond plain digits: white space, a sign, a fraction, an exponent. Kept out
// of line: the plain case then returns without touching the stack.
[[gnu::noinline]] std::optional<qint64> parseIntegerForm(std::string_view text, qint64 min, qint64 max,
                                                         ErrorCode& why)
{
    // On entry why holds BadNumber, set by parseInteger(); it changes to OutOfRange once the text
    // is known to be a whole number, so the early returns need not set it.
    text = trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Significant digits without leading zeros, and the power of ten they are scaled by.
    std::string_view intDigits;
    std::string_view fracDigits;
    const size_t intStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    intDigits = text.substr(intStart, i - intStart);
    if (i < text.size() && text[i] == '.') {
        const size_t fracStart = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    // One side of the point may be empty: "7." is 7 and ".5e1" is 5, but "." or a lone sign is no
    // number.
    if (intDigits.empty() && fracDigits.empty())
        return std::nullopt;
    qint64 exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        const size_t expStart = i;
        while (i < text.size() && isDigit(text[i])) {
            // The exponent stops growing at seven digits, so it cannot overflow; further digits
            // are still consumed, as the whole text must match.
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i == expStart)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != text.size())
        return std::nullopt;

    // The point is dropped and moved into the exponent: "12.50e1" becomes digits 1250 with
    // exponent 1 - 2 = -1, then 125 with exponent 0 once the trailing zero is stripped.
    std::string digits;
    digits.reserve(intDigits.size() + fracDigits.size());
    digits.append(intDigits).append(fracDigits);
    exponent -= qint64(fracDigits.size());
    size_t first = digits.find_first_not_of('0');
    // Zero in any spelling ("-0", "0.00", "0e5") ends here, whatever its exponent; the stripping
    // loop below relies on a nonzero digit being present.
    if (first == std::string::npos) {
        why = ErrorCode::OutOfRange;
        return 0 >= min && 0 <= max ? std::optional<qint64>(0) : std::nullopt;
    }
    digits.erase(0, first);
    while (digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    // With trailing zeros gone, a negative exponent means a real fraction: "7.5" is 75 with
    // exponent -1, while "70e-1" is 7 with exponent 0.
    if (exponent < 0)
        return std::nullopt;
    why = ErrorCode::OutOfRange;
    // The largest qint64 has 19 digits. Checking before the zeros are appended keeps a text like
    // "1e999999" from building a huge string, and any 19 digits fit a quint64.
    if (qint64(digits.size()) + exponent > 19)
        return std::nullopt;
    digits.append(size_t(exponent), '0');
    quint64 magnitude = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (parsed.ec != std::errc())
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further than the positive, to 2^63. That magnitude has no
        // positive qint64 to negate, so it is mapped to the minimum directly.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        const qint64 value = magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
            ? std::numeric_limits<qint64>::min()
            : -qint64(magnitude);
        if (value < min || value > max)
            return std::nullopt;
        return value;
    }
    if (magnitude > quint64(max))
        return std::nullopt;
    return qint64(magnitude);
}

} // namespace

// The value counts only when the result is true: a failed call may leave an out-of-range number or
// a partly read one in it.
bool ScalarCodec::parseInteger(std::string_view text, qint64 min, qint64 max, qint64& value, ErrorCode& why)
{
    why = ErrorCode::BadNumber;
    if (text.size() <= 9) {
        // Up to nine digits, optionally negative: no overflow, no library call.
        const bool negative = !text.empty() && text.front() == '-';
        size_t i = negative ? 1 : 0;
        qint64 digits = 0;
        // An empty text or a lone "-" is not plain and goes on to the general parser, which
        // rejects it as BadNumber.
        bool plain = i < text.size();
        for (; plain && i < text.size(); ++i) {
            // Characters below '0' wrap around to large unsigned values, so one comparison rejects
            // everything that is not a digit.
            const unsigned digit = unsigned(quint8(text[i])) - unsigned('0');
            plain = digit <= 9;
            if (plain)
                digits = digits * 10 + qint64(digit);
        }
        if (plain) {
            value = negative ? -digits : digits;
            if (value >= min && value <= max)
                return true;
            why = ErrorCode::OutOfRange;
            return false;
        }
    } else if (text.size() <= 18) {
        // Plain decimal digits, by far the most common form.
        const auto plain = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so "1234567890.0" leaves the end
        // pointer short and falls through to the general parser. Eighteen characters cannot
        // overflow a qint64; longer texts skip this path.
        if (plain.ec == std::errc() && plain.ptr == text.data() + text.size()) {
            if (value >= min && value <= max)
                return true;
            why = ErrorCode::OutOfRange;
            return false;
        }
    }
    const auto general = parseIntegerForm(text, min, max, why);
    if (general)
        value = *general;
    return general.has_value();
}

// The comparison is case-sensitive: "True" gives no value.
std::optional<bool> ScalarCodec::parseBoolean(std::string_view text)
{
    text = trimmed(text);
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

std::optional<QDateTime> ScalarCodec::parseDate(std::string_view text)
{
    constexpr std::string_view Open = "/Date(";
    constexpr std::string_view Close = ")/";
    if (text.size() < Open.size() + Close.size() || text.substr(0, Open.size()) != Open
        || text.substr(text.size() - Close.size()) != Close)
        return std::nullopt;
    const std::string_view inner = text.substr(Open.size(), text.size() - Open.size() - Close.size());

    size_t end = inner.size();
    bool local = false;
    // An offset needs at least one character of milliseconds before it, so "-1234" is read as a
    // negative time, while "0-1234" is time 0 with an offset.
    if (inner.size() > 5) {
        const char sign = inner[inner.size() - 5];
        const std::string_view offset = inner.substr(inner.size() - 4);
        if ((sign == '+' || sign == '-') && std::all_of(offset.begin(), offset.end(), isDigit)) {
            // The digits of the offset are checked but not applied: the milliseconds already count
            // from the UTC epoch, and the offset merely selects local time for the result.
            local = true;
            end = inner.size() - 5;
        }
    }
    const std::string_view millis = inner.substr(0, end);
    if (millis.empty() || (millis.front() != '-' && !isDigit(millis.front())))
        return std::nullopt;
    qint64 ms = 0;
    const auto parsed = std::from_chars(millis.data(), millis.data() + millis.size(), ms);
    // The number must fill the text up to the offset or the closing bracket; trailing characters
    // or an overflow give no date.
    if (parsed.ec != std::errc() || parsed.ptr != millis.data() + millis.size())
        return std::nullopt;
    if (ms < MinDateMs || ms > MaxDateMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms, local ? Qt::LocalTime : Qt::UTC);
}

// An invalid QDateTime is written as the zero date. When the result is false, out is unchanged,
// since the text is appended in one piece at the end.
bool ScalarCodec::appendDate(QByteArray& out, const QDateTime& value)
{
    const QDateTime date = value.isValid() ? value : zeroDate();
    qint64 ms = date.toMSecsSinceEpoch();
    if (ms < MinDateMs || ms > MaxDateMs) {
        // The year is taken in the date's own time zone. One hour east of UTC, local midnight of
        // 0001-01-01 lies 3600000 ms before the minimum but still has year 1, so it is clamped
        // rather than refused.
        const int year = date.date().year();
        if (year < 1 || year > 9999)
            return false;
        ms = ms < MinDateMs ? MinDateMs : MaxDateMs;
    }
    // The longest text takes 32 characters: 8 to open, 15 for the milliseconds, 5 for the offset
    // and 4 to close. The writes below do no bounds checks of their own and rely on this.
    char buffer[64];
    char* p = buffer;
    const auto put = [&p](std::string_view s) {
        for (char c : s)
            *p++ = c;
    };
    // The quotes and the escaped slashes are part of the JSON text; a JSON reader turns each "\/"
    // back into the "/" that parseDate() expects.
    put("\"\\/Date(");
    p = std::to_chars(p, buffer + sizeof buffer, ms).ptr;
    if (date.timeSpec() != Qt::UTC) {
        // Seconds of the offset are dropped. An offset of -12600 seconds is -210 minutes, written
        // as "-0330": the sign first, then two digits of hours and two of minutes.
        const int minutes = date.offsetFromUtc() / 60;
        const int magnitude = std::abs(minutes);
        *p++ = minutes < 0 ? '-' : '+';
        *p++ = char('0' + magnitude / 600 % 10);
        *p++ = char('0' + magnitude / 60 % 10);
        *p++ = char('0' + magnitude % 60 / 10);
        *p++ = char('0' + magnitude % 10);
    }
    put(")\\/\"");
    out.append(buffer, p - buffer);
    return true;
}

// As this is midnight in local time, its milliseconds since the epoch depend on the machine's time
// zone.
QDateTime ScalarCodec::zeroDate() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime); }

} // namespace Corvane::Types::Json
