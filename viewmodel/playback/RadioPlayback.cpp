/*
 * Fills the units from a station and switches the player between stations. Most flows first bring
 * the playing unit up to date from the header or footer, then await the player, and then record
 * where playback came from, which the media keys read. The station passed to the player by the two
 * buttons is taken back out of the unit, so a unit has to stay filled until that call is made. The
 * header and footer buttons are toggles steered by their own unit's status; next and previous fill
 * a unit and then go through the same toggles.
 */
#include "viewmodel/playback/RadioPlayback.h"

#include "platform/core/DiagnosticLog.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/StationFlagAddress.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ResourcePlaybackType.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"

namespace Corvane::ViewModel::Playback {

using Common::MediaType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::ResourceType;
using Common::UnitLocation;
using Common::UnitType;

namespace {

// Gives null when the unit holds no view or one that is not a station, such as an episode's; the
// callers check the unit type or fill the unit beforehand.
RadioPlayback::Station stationOf(const ViewUnit& unit)
{
    return std::dynamic_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(unit.SingleView());
}

} // namespace

RadioPlayback::RadioPlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                             Modules::Session::SessionControllerModule& sessionController,
                             PageNavigationViewModel* pageNavigation, VellumbarUpdater& vellumbarUpdater,
                             Modules::Playback::PlayerComponent& playerComponent)
    : resourcePlaybackType(resourcePlaybackType), playbackStates(playbackStates), sessionController(sessionController),
      pageNavigation(pageNavigation), vellumbarUpdater(vellumbarUpdater), playerComponent(playerComponent)
{
}

void RadioPlayback::SetUnitData(const Station& stationView, UnitLocation unitLocation)
{
    // Returns before the unit is cleared, so a refused station leaves the earlier content in
    // place.
    if (!stationView || !stationView->data || !stationView->data->stream || !stationView->data->CurrentlyPlaying()) {
        Platform::diagnosticLog(QStringLiteral("A station without data, stream or song was not shown"));
        return;
    }
    const auto& data = *stationView->data;
    const auto& stream = *data.stream;
    const auto& song = *data.CurrentlyPlaying();
    // Any location other than HEADER and FOOTER selects the playing unit.
    ViewUnit& unit = unitLocation == UnitLocation::HEADER ? *playbackStates.HeaderUnit()
        : unitLocation == UnitLocation::FOOTER            ? *playbackStates.FooterUnit()
                                                          : *playbackStates.PlayingUnit();
    // Some fields below are set only under a condition; clearing first keeps the previous item's
    // values from showing through.
    PlaybackHelper::ClearUnit(unit);
    unit.SetUnitType(UnitType::RADIO);
    unit.SetMediaContentType(MediaType::AUDIO);
    unit.SetItemUid(stream.streamUID);
    unit.SetItemId(data.itemID);
    unit.SetSingleView(stationView);
    unit.UnitStatus()->setControllerId(stream.streamUID);
    unit.SetImages(song.CoverURL(), stream.logo);
    unit.SetRemainingTime(song.Age());
    unit.SetEstimatedTime(-1);
    unit.SetUnitDetail1(stream.name);
    QString genres;
    // The text grows genre by genre and is set at each step: "Rock" and "Jazz" set "Rock", then
    // "Rock / Jazz". An empty first name adds no separator, since the text is still empty when the
    // next one comes.
    for (const QString& genre : stream.genreNames.value_or(QStringList())) {
        genres += genres.isEmpty() ? genre : QStringLiteral(" / ") + genre;
        unit.SetUnitDetail2(genres);
    }
    if (genres.isEmpty())
        unit.SetUnitDetail2(QString());
    // With the artist or the title missing, the third detail stays as ClearUnit left it, so no
    // lone " - " is shown.
    if (!song.Artist().isEmpty() && !song.Title().isEmpty())
        unit.SetUnitDetail3(song.Artist() + QStringLiteral(" - ") + song.Title());
    unit.SetIsPreviousEnabled(stationView->isPreviousEnabled);
    unit.SetIsNextEnabled(stationView->isNextEnabled);
    unit.SetIsFavorite(data.IsFavorite());
    // Set after the fields above, so whoever reacts to this notice finds them filled.
    unit.SetIsClear(false);
    // Reads the covers back from the unit, so it has to follow SetImages.
    vellumbarUpdater.SetCovers(unit.CoverMain(), unit.CoverAdditional());
}

QCoro::Task<> RadioPlayback::StartPlayRadio(Station singleStationEntity)
{
    // A station travels as the third argument; the fourth, which carries an episode record in the
    // podcast flow, stays null.
    co_await playerComponent.SwitchThePlayback(PlaybackType::RADIO, PlaybackCommand::PLAY,
                                               std::move(singleStationEntity), nullptr, nullptr);
}

QCoro::Task<> RadioPlayback::StopPlayRadio(Station singleStationEntity)
{
    co_await playerComponent.SwitchThePlayback(PlaybackType::RADIO, PlaybackCommand::STOP,
                                               std::move(singleStationEntity), nullptr, nullptr);
}

QCoro::Task<> RadioPlayback::StartFromHeader()
{
    // The playing unit is filled before the player is asked to start. The origin is not cleared,
    // because the header goes on showing the station and stationOf reads it next.
    ViewUnit& header = *playbackStates.HeaderUnit();
    PlaybackHelper::CopyUnits(header, *playbackStates.PlayingUnit(), UnitLocation::HEADER, UnitLocation::PLAYING, false,
                              false);
    co_await StartPlayRadio(stationOf(header));
    // The footer goes only after the player's switch has returned: hidden, its margin taken from
    // the lists, then emptied.
    playbackStates.SetIsFooterVisible(false);
    playbackStates.SetCoexistenceWithFooter(false);
    PlaybackHelper::ClearUnit(*playbackStates.FooterUnit());
    if (pageNavigation)
        co_await pageNavigation->SpawnViewExecute(QStringLiteral("radio"), QStringLiteral("footer"));
}

QCoro::Task<> RadioPlayback::HeaderPlayPauseButtonClick()
{
    ViewUnit& header = *playbackStates.HeaderUnit();
    if (header.UnitType() != UnitType::RADIO)
        co_return;
    if (header.UnitStatus()->IsPlayingInProgress()) {
        // Only the playing unit is emptied. The header keeps its station, so the next press can
        // start it again.
        PlaybackHelper::ClearUnit(*playbackStates.PlayingUnit());
        co_await StopPlayRadio(stationOf(header));
        co_return;
    }
    co_await StartFromHeader();
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::RADIO);
}

QCoro::Task<> RadioPlayback::PageLoadingPlayPauseClick()
{
    // Asks the playing unit, where the button asks the header's own status: playback started from
    // the footer also holds the page back. Unlike the button, this never stops anything.
    if (playbackStates.HeaderUnit()->UnitType() != UnitType::RADIO
        || playbackStates.PlayingUnit()->UnitStatus()->IsPlayingInProgress())
        co_return;
    co_await StartFromHeader();
    // The header plays now: the media keys act on it, as after a press of its button.
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::RADIO);
}

QCoro::Task<> RadioPlayback::FooterPlayPauseStopButtonClick()
{
    ViewUnit& footer = *playbackStates.FooterUnit();
    if (footer.UnitType() != UnitType::RADIO)
        co_return;
    if (footer.UnitStatus()->IsPlayingInProgress()) {
        PlaybackHelper::ClearUnit(*playbackStates.PlayingUnit());
        co_await StopPlayRadio(stationOf(footer));
        // With an item in the header the footer is hidden and emptied. With an empty header it
        // stays, so its button can start the station again. The clearing waits until after the
        // stop, which takes its station from the footer.
        if (!playbackStates.HeaderUnit()->ItemUid().isEmpty()) {
            playbackStates.SetIsFooterVisible(false);
            playbackStates.SetCoexistenceWithFooter(false);
            PlaybackHelper::ClearUnit(footer);
        }
        co_return;
    }
    PlaybackHelper::CopyUnits(footer, *playbackStates.PlayingUnit(), UnitLocation::FOOTER, UnitLocation::PLAYING, false,
                              false);
    co_await StartPlayRadio(stationOf(footer));
    // Written after the player's switch, so until then the media keys still see the earlier
    // source.
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::FOOTER);
}

QCoro::Task<> RadioPlayback::ContextPlayClick(Station station)
{
    SetUnitData(station, UnitLocation::FOOTER);
    PlaybackHelper::CopyUnits(*playbackStates.FooterUnit(), *playbackStates.PlayingUnit(), UnitLocation::FOOTER,
                              UnitLocation::PLAYING, false, false);
    // An empty header also decides what a later stop from the footer does: the footer then stays
    // visible and filled.
    PlaybackHelper::ClearUnit(*playbackStates.HeaderUnit());
    playbackStates.SetIsFooterVisible(true);
    playbackStates.SetCoexistenceWithFooter(true);
    // The station is moved away only here, after SetUnitData has used it.
    co_await StartPlayRadio(std::move(station));
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::FOOTER);
}

QCoro::Task<> RadioPlayback::ContextStopClick(Station station)
{
    PlaybackHelper::ClearUnit(*playbackStates.HeaderUnit());
    co_await StopPlayRadio(std::move(station));
}

QCoro::Task<> RadioPlayback::RadioNextPreviouse(Station station, bool currentPageIsPlayPage,
                                                bool immediatelyStartToPlay)
{
    if (!station || !station->data || !station->data->stream) {
        Platform::diagnosticLog(QStringLiteral("The next or previous station came without data or stream"));
        co_return;
    }
    // SetUnitData refuses a station without a current song, so an empty one is put in. It is
    // written into the station object itself, which other holders share.
    if (!station->data->CurrentlyPlaying())
        station->data->setCurrentlyPlaying(std::make_shared<Types::Base::BroadcastCurrentPlaying>());
    auto& stream = *station->data->stream;
    // Rewritten in the shared stream before the units are filled, so the view they keep already
    // carries this flag.
    stream.flag = StationFlagAddress::Absolute(stream.flag, sessionController.DiscoveredServers().get());
    if (currentPageIsPlayPage) {
        SetUnitData(station, UnitLocation::HEADER);
        // The button's method is a toggle, so it starts the station only if the header's status is
        // not in progress at this point.
        if (immediatelyStartToPlay)
            co_await HeaderPlayPauseButtonClick();
        co_return;
    }
    SetUnitData(station, UnitLocation::FOOTER);
    if (!immediatelyStartToPlay)
        co_return;
    const QString& headerUid = playbackStates.HeaderUnit()->ItemUid();
    // The footer is hidden only when it would repeat the header: header "s1" and footer "s1" hide
    // it, "s1" and "s2" show it, and an empty header shows it too.
    const bool footerVisible = headerUid.isEmpty() || headerUid != playbackStates.FooterUnit()->ItemUid();
    playbackStates.SetIsFooterVisible(footerVisible);
    playbackStates.SetCoexistenceWithFooter(footerVisible);
    co_await FooterPlayPauseStopButtonClick();
}

} // namespace Corvane::ViewModel::Playback
