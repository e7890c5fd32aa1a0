#pragma once

#include "types/json/Error.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <string_view>

namespace Corvane::Types::Json {

// The texts of numbers, booleans and dates as the contracts read and write them.
class ScalarCodec {
public:
    // A whole number in [min, max]: white space around it, a sign, a decimal point and
    // an exponent are allowed ("7", " +7 ", "7.0", "70e-1"); "7.5" or "" are not.
    // On failure, why says BadNumber or OutOfRange. (The value comes back through a
    // reference: an optional one costs the reader's hottest path a stall.)
    static bool parseInteger(std::string_view text, qint64 min, qint64 max, qint64& value, ErrorCode& why);

    // "true", "false", "1" or "0", with white space around it.
    static std::optional<bool> parseBoolean(std::string_view text);

    // "/Date(ms)/" is a UTC time, "/Date(ms+hhmm)/" a local one.
    static std::optional<QDateTime> parseDate(std::string_view text);

    // Appends "\/Date(ms[+-]hhmm)\/" (the offset for times that are not UTC). A local
    // time whose UTC form falls just outside the representable years (the zero date
    // east of UTC) is clamped to the range; anything else outside it gives false.
    static bool appendDate(QByteArray& out, const QDateTime& value);

    // The constructor default of a date member: 0001-01-01 00:00, local.
    static QDateTime zeroDate();
};

} // namespace Corvane::Types::Json
