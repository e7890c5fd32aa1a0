/*
 * Formats times as UTC text, taking the current one from the platform clock.
 */
#include "common/device/TimeUtils.h"

#include "platform/core/Clock.h"

namespace Corvane::Common {

QString TimeUtils::getCurrentZuluTime() { return zuluTime(Platform::Clock::current().utcNow()); }

QString TimeUtils::zuluTime(const QDateTime& utc)
{
    // toUTC() keeps the Z true for local times too.
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace Corvane::Common
