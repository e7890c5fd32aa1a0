#pragma once

#include "types/ClientInfo/ClientDeviceInfo.h"
#include "types/ClientInfo/ClientSystemInfo.h"
#include "types/ClientInfo/Etail.h"
#include "types/json/Contract.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Types::ClientInfo {

// Describes this installation to the server; written only, never read back.
class ClientInfo {
public:
    static const Json::Contract<ClientInfo>& contract();

    qint32 reason = 0;
    qint32 view = 0;
    QString corvane_kind;
    qint32 partnerid = 0;
    QString affiliateid;
    QString corvane_version;
    QString machine_uuid;
    QString user_uuid;
    std::shared_ptr<ClientSystemInfo> System;
    QString username;
    QString language;
    std::optional<QList<std::shared_ptr<ClientDeviceInfo>>> devices;
    // Carried as text: a text is all the app ever puts there.
    QString StoreID;
    std::shared_ptr<Types::ClientInfo::Etail> Etail;
    bool TraySeesClient = false;
    bool NotifierAutostart = false;
};

} // namespace Corvane::Types::ClientInfo
