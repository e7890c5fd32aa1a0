#pragma once

#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/json/Contract.h"
#include "types/json/ScalarCodec.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace Corvane::Types::Local {

// One recording or downloaded file as the recordings page lists it.
class BroadcastLocalFile {
public:
    static const Json::Contract<BroadcastLocalFile>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return status; }
    void setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value);

    QString albumLogo;
    QString albumName;
    QString broadcastType;
    QString cover;
    QDateTime dateCreated = Json::ScalarCodec::zeroDate();
    // The creation date as shown.
    QString dateCreatedStringFormat;
    QString displayName;
    QString fileExtension;
    // A text, not a number.
    QString fileLength;
    QString fileTakenFromResource;
    qint32 fileType = 0;
    QString fileUID;
    QString fullName;
    QString fullPath;
    QString genre;
    QString mediaType;
    QString placeType;
    QString streamDisplayType;

private:
    // A fresh status of its own on every new record; null only when set or read so.
    std::shared_ptr<Types::LivingItems::ControllerStatus> status =
        std::make_shared<Types::LivingItems::ControllerStatus>();
};

} // namespace Corvane::Types::Local
