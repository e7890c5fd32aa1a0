#pragma once

#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "platform/core/Event.h"
#include "types/json/Contract.h"

#include <QString>

#include <utility>

namespace Corvane::Types::LivingItems {

// The live status of one item controller (station, episode or local file): its ids, kind,
// media and the state of its four parts. Bound views follow it through PropertyChanged;
// only the two ids and the revision change silently. Text setters take their value by
// value: a text read from JSON is moved in, not shared.
class ControllerStatus {
public:
    static const Json::Contract<ControllerStatus>& contract();

    Platform::Event<QString> PropertyChanged;

    const QString& ControllerId() const { return controllerId; }
    void setControllerId(QString value) { controllerId = std::move(value); }
    const QString& AdditionalId() const { return additionalId; }
    void setAdditionalId(QString value) { additionalId = std::move(value); }
    qint32 ControllerRevision() const { return revision; }
    void setControllerRevision(qint32 value) { revision = value; }
    Common::ControllerType ControllerType() const { return controllerType; }
    void setControllerType(Common::ControllerType value);
    Common::MediaType MediaType() const { return mediaType; }
    void setMediaType(Common::MediaType value);
    Common::ControllerState ControllerStateIndex() const { return controllerStateIndex; }
    void setControllerStateIndex(Common::ControllerState value);
    const QString& ControllerStateText() const { return controllerStateText; }
    void setControllerStateText(QString value);
    Common::ShadowPlayerState PlayerStateIndex() const { return playerStateIndex; }
    void setPlayerStateIndex(Common::ShadowPlayerState value);
    const QString& PlayerStateText() const { return playerStateText; }
    void setPlayerStateText(QString value);
    Common::ShadowRecorderState RecorderStateIndex() const { return recorderStateIndex; }
    void setRecorderStateIndex(Common::ShadowRecorderState value);
    const QString& RecorderStateText() const { return recorderStateText; }
    void setRecorderStateText(QString value);
    Common::ShadowDownloaderState DownloaderStateIndex() const { return downloaderStateIndex; }
    void setDownloaderStateIndex(Common::ShadowDownloaderState value);
    const QString& DownloaderStateText() const { return downloaderStateText; }
    void setDownloaderStateText(QString value);
    qint32 DownloaderStateProgress() const { return downloaderStateProgress; }
    void setDownloaderStateProgress(qint32 value);

    // Connecting, buffering or playing; a paused player is not in progress.
    bool IsPlayingInProgress() const;
    // Waiting for the first song boundary, cut or continuous.
    bool IsRecordingInWait() const;
    // Waiting or recording, cut or continuous.
    bool IsRecordingInProgress() const;
    bool IsDownloadingInProgress() const;

private:
    QString controllerId = QStringLiteral("");
    QString additionalId = QStringLiteral("");
    qint32 revision = 0;
    Common::ControllerType controllerType = Common::ControllerType::UNKNOWN;
    Common::MediaType mediaType = Common::MediaType::UNKNOWN;
    // 0 is no named state: the lowest one, NONE, is 100.
    Common::ControllerState controllerStateIndex = Common::ControllerState{};
    QString controllerStateText = QStringLiteral("");
    Common::ShadowPlayerState playerStateIndex = Common::ShadowPlayerState::STOPPED;
    QString playerStateText = QStringLiteral("");
    Common::ShadowRecorderState recorderStateIndex = Common::ShadowRecorderState::STOPPED;
    QString recorderStateText = QStringLiteral("");
    Common::ShadowDownloaderState downloaderStateIndex = Common::ShadowDownloaderState::INACTIVE;
    QString downloaderStateText = QStringLiteral("");
    qint32 downloaderStateProgress = 0;
};

} // namespace Corvane::Types::LivingItems
