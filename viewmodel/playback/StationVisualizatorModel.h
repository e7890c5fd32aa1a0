#pragma once

#include "common/PageKinds.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvane::ViewModel::Playback {

// The station a page shows, with its central icon. Every setter notifies, also when the value
// stays. UI thread only.
class StationVisualizatorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString streamUid READ StreamUid WRITE SetStreamUid NOTIFY streamUidChanged)
    Q_PROPERTY(Corvane::Common::PlaybackCentralIcon playerIcon READ PlayerIcon WRITE SetPlayerIcon NOTIFY
                   playerIconChanged)
    Q_PROPERTY(qint32 playerIconStateIndex READ PlayerIconStateIndex NOTIFY playerIconStateIndexChanged)

public:
    using StationEntity = Types::Radio::BroadcastRadioSingleStationEntity;

    explicit StationVisualizatorModel(QObject* parent = nullptr);

    const QString& StreamUid() const { return streamUid; }
    void SetStreamUid(QString value);
    Common::PlaybackCentralIcon PlayerIcon() const { return playerIcon; }
    // Also sets the number form, whose notice goes first.
    void SetPlayerIcon(Common::PlaybackCentralIcon value);
    qint32 PlayerIconStateIndex() const { return playerIconStateIndex; }
    const std::shared_ptr<StationEntity>& StationView() const { return stationView; }
    // Also sets StreamUid to the station's uid, "" for a view without data or stream; its notice goes first.
    void SetStationView(std::shared_ptr<StationEntity> value);

Q_SIGNALS:
    void streamUidChanged();
    void playerIconChanged();
    void playerIconStateIndexChanged();
    void stationViewChanged();

private:
    QString streamUid = QStringLiteral("");
    Common::PlaybackCentralIcon playerIcon = Common::PlaybackCentralIcon::PLAY;
    qint32 playerIconStateIndex = 0;
    std::shared_ptr<StationEntity> stationView;
};

} // namespace Corvane::ViewModel::Playback
