#pragma once

#include <QDateTime>
#include <QString>

namespace Corvane::Common {

class TimeUtils {
public:
    TimeUtils() = delete;

    // The current UTC time as "yyyy-MM-dd HH:mm:ss.fff" + "Z" (24-hour clock).
    static QString getCurrentZuluTime();
    static QString zuluTime(const QDateTime& utc);
};

} // namespace Corvane::Common
