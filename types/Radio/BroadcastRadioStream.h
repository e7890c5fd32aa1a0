#pragma once

#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/json/Contract.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Corvane::Types::Radio {

// One stream of a station, with the live status of the controller that plays or records it.
class BroadcastRadioStream {
public:
    static const Json::Contract<BroadcastRadioStream>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return status; }
    void setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value);

    QString TYPE;
    // Addresses stream requests and events.
    QString streamUID;
    QString name;
    qint32 bitrate = 0;
    qint32 streamType = 0;
    qint32 tags = 0;
    QString stationUID;
    QString logo;
    qint32 logo_w = 0;
    qint32 logo_h = 0;
    QString logoDominantColor;
    QString web;
    QString country;
    QString flag;
    qint32 ranking = 0;
    qint32 cutQuality = 0;
    qint32 perfectCuts = 0;
    QString streamDisplayType;
    std::optional<QStringList> genreNames;

private:
    // A fresh status of its own on every new record; null only when set or read so.
    std::shared_ptr<Types::LivingItems::ControllerStatus> status =
        std::make_shared<Types::LivingItems::ControllerStatus>();
};

} // namespace Corvane::Types::Radio
