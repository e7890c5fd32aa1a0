/*
 * Turns a page name into a broadcast type through a constant table, and a broadcast type into a
 * resource word through a switch. The lookup from page name to resource word chains the two, so a
 * name missing from the table becomes UNKNOWN first and then the empty text.
 */
#include "common/device/RequestHelper.h"

#include "common/CommonConstants.h"

namespace Corvane::Common {

namespace {

struct PageRow {
    QLatin1String pageName;
    BroadcastType type;
};

// Two page names share RADIO, so a type does not lead back to a single page.
constexpr PageRow Pages[] = {
    {CommonConstants::DASHBOARD_PAGE, BroadcastType::DASHBOARD},
    {CommonConstants::RARIO_PAGE, BroadcastType::RADIO},
    {CommonConstants::SINGLE_RADIO_PAGE, BroadcastType::RADIO},
    {CommonConstants::PODCAST_PAGE, BroadcastType::PODCAST},
    {CommonConstants::EPISODE_PAGE, BroadcastType::EPISODE},
    {CommonConstants::RECORD_PAGE, BroadcastType::RECORD},
    {CommonConstants::LOCAL_PAGE, BroadcastType::LOCAL},
};

} // namespace

BroadcastType RequestHelper::GetBroadcastTypeByFrameName(const QString& frameName)
{
    for (const PageRow& row : Pages) {
        if (frameName == row.pageName)
            return row.type;
    }
    return BroadcastType::UNKNOWN;
}

QString RequestHelper::GetResourceByFrameName(const QString& frameName)
{
    return GetResourceByBroadcastType(GetBroadcastTypeByFrameName(frameName));
}

QString RequestHelper::GetResourceByBroadcastType(BroadcastType broadcastType)
{
    switch (broadcastType) {
    case BroadcastType::DASHBOARD: return QStringLiteral("dashboard");
    case BroadcastType::RADIO: return QStringLiteral("radio");
    case BroadcastType::PODCAST: return QStringLiteral("podcast");
    case BroadcastType::EPISODE: return QStringLiteral("episode");
    case BroadcastType::RECORD: return QStringLiteral("record");
    case BroadcastType::LOCAL: return QStringLiteral("local");
    // Leaves the switch for the empty text below. Without a default label, compilers can warn when
    // a new enumerator has no case.
    case BroadcastType::UNKNOWN: break;
    }
    return QStringLiteral("");
}

} // namespace Corvane::Common
