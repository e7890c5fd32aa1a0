/*
 * Keeps a page's station and its player icon in step with the values derived from them.
 * SetStationView takes the uid from the stream and passes it to SetStreamUid, so the uid's notice
 * precedes the view's. A fresh model holds a view with empty data and stream rather than null.
 */
#include "viewmodel/playback/StationVisualizatorModel.h"

#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

namespace {

std::shared_ptr<StationVisualizatorModel::StationEntity> emptyStationView()
{
    auto view = std::make_shared<StationVisualizatorModel::StationEntity>();
    view->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    view->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    return view;
}

} // namespace

StationVisualizatorModel::StationVisualizatorModel(QObject* parent) : QObject(parent), stationView(emptyStationView())
{
}

void StationVisualizatorModel::SetStreamUid(QString value)
{
    streamUid = std::move(value);
    Q_EMIT streamUidChanged();
}

void StationVisualizatorModel::SetPlayerIcon(Common::PlaybackCentralIcon value)
{
    playerIcon = value;
    // Number and icon are both stored before either notice, so a slot on the first already reads a
    // matching pair.
    playerIconStateIndex = static_cast<qint32>(value);
    Q_EMIT playerIconStateIndexChanged();
    Q_EMIT playerIconChanged();
}

void StationVisualizatorModel::SetStationView(std::shared_ptr<StationEntity> value)
{
    stationView = std::move(value);
    // A null view, data or stream is accepted and gives the uid "", so the uid of the station
    // before does not linger.
    const bool hasStream = stationView && stationView->data && stationView->data->stream;
    SetStreamUid(hasStream ? stationView->data->stream->streamUID : QStringLiteral(""));
    Q_EMIT stationViewChanged();
}

} // namespace Corvane::ViewModel::Playback
