#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace Corvane::Views {

// A duration as the time converters take and give it (in a QVariant as
// std::chrono::microseconds), with the text forms they read and write.
class TimeSpan {
public:
    using Value = std::chrono::microseconds;

    // The span in the value, or the span its text names: "[-][d.]hh:mm[:ss[.fffffff]]" or a
    // whole number of days; none for anything else.
    static std::optional<Value> from(const QVariant& value);
    static std::optional<Value> parse(const QString& text);
    // The span's "[-][d.]hh:mm:ss[.fffffff]" text.
    static QString text(Value span);
    // Custom formats: "hh\:mm\:ss" (hours of the day, minutes, seconds; days not shown) and
    // "mm':'ss" (minutes of the hour, seconds; hours and days not shown). Two digits each,
    // no sign.
    static QString formatHoursMinutesSeconds(Value span);
    static QString formatMinutesSeconds(Value span);
    static double totalSeconds(Value span);
    static Value fromSeconds(double seconds);
};

} // namespace Corvane::Views

Q_DECLARE_METATYPE(std::chrono::microseconds)
