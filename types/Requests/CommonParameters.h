#pragma once

#include "common/ItemKinds.h"
#include "common/RequestKinds.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Corvane::Types::Requests {

// The parameters of one common browse request, filled per user action.
class CommonParameters {
public:
    Common::RequestType RequestType = Common::RequestType::UNKNOWN;
    Common::BroadcastType BroadcastType = Common::BroadcastType::UNKNOWN;
    QString Resource;
    Common::HttpRequestSpace RequestSpace = Common::HttpRequestSpace::REGULAR;
    QString NavigationUrl;
    QString ItemId;
    QString ItemUid;
    QString NewState;
    // -1: no tile parameters are sent.
    qint32 TileCountDivider = -1;
    std::optional<QStringList> StringItems = QStringList{};
    QString SpawnFromResource;
    QString SpawnToResource;
};

} // namespace Corvane::Types::Requests
