/*
 * Empties units, copies one into another and maps a unit's type to a broadcast type. The functions
 * keep no state of their own: they work on the units passed in, each with its own status object,
 * which is written field by field and not replaced. A new field in a unit or its status has to be
 * added to both clearing and copying, or old values stay behind in a reused unit.
 */
#include "viewmodel/playback/PlaybackHelper.h"

#include "types/Base/BroadcastSingleView.h"
#include "viewmodel/playback/ViewUnit.h"

namespace Corvane::ViewModel::Playback {

using Common::ControllerState;
using Common::ShadowDownloaderState;
using Common::ShadowPlayerState;
using Common::ShadowRecorderState;

void PlaybackHelper::ClearUnit(ViewUnit& unit)
{
    unit.SetUnitType(Common::UnitType::UNKNOWN);
    unit.SetMediaContentType(Common::MediaType::UNKNOWN);
    unit.SetItemUid(QStringLiteral(""));
    unit.SetAdditionalUid(QStringLiteral(""));
    // The item id, estimated time and favourite mark are emptied to -1, while the remaining time
    // goes to 0.
    unit.SetItemId(-1);
    auto& status = *unit.UnitStatus();
    status.setMediaType(Common::MediaType::UNKNOWN);
    unit.CleanImages();
    unit.SetRemainingTime(0);
    unit.SetEstimatedTime(-1);
    unit.SetUnitDetail1(QStringLiteral(""));
    unit.SetUnitDetail2(QStringLiteral(""));
    unit.SetUnitDetail3(QStringLiteral(""));
    unit.SetIsPreviousEnabled(false);
    unit.SetIsNextEnabled(false);
    unit.SetIsFavorite(-1);
    status.setControllerType(Common::ControllerType::UNKNOWN);
    status.setControllerId(QStringLiteral(""));
    status.setAdditionalId(QStringLiteral(""));
    status.setControllerStateIndex(ControllerState::STOPPED);
    status.setPlayerStateIndex(ShadowPlayerState::STOPPED);
    status.setRecorderStateIndex(ShadowRecorderState::STOPPED);
    status.setDownloaderStateIndex(ShadowDownloaderState::INACTIVE);
    // An empty base view, not null, takes the old one's place. A cast to a derived view, as
    // LocalPlayback does before a start, then gives null.
    unit.SetSingleView(std::make_shared<Types::Base::BroadcastSingleView>());
    unit.SetIsClear(true);
}

// The source location is not used; only the target location changes the result. With copyStateOnly
// the texts, covers, ids and view of the target stay, but its status and its previous and next
// flags are still overwritten.
void PlaybackHelper::CopyUnits(ViewUnit& copyFrom, ViewUnit& copyTo, Common::UnitLocation,
                               Common::UnitLocation locationTo, bool clearOrigin, bool copyStateOnly)
{
    if (!copyStateOnly) {
        copyTo.SetIsClear(copyFrom.IsClear());
        copyTo.SetUnitType(copyFrom.UnitType());
        copyTo.SetMediaContentType(copyFrom.MediaContentType());
        copyTo.SetItemUid(copyFrom.ItemUid());
        copyTo.SetAdditionalUid(copyFrom.AdditionalUid());
        copyTo.SetItemId(copyFrom.ItemId());
        copyTo.SetImages(copyFrom.CoverMain(), copyFrom.CoverAdditional());
        copyTo.SetRemainingTime(copyFrom.RemainingTime());
        copyTo.SetEstimatedTime(copyFrom.EstimatedTime());
        copyTo.SetUnitDetail1(copyFrom.UnitDetail1());
        copyTo.SetUnitDetail2(copyFrom.UnitDetail2());
        copyTo.SetUnitDetail3(copyFrom.UnitDetail3());
        copyTo.SetIsPreviousEnabled(copyFrom.IsPreviousEnabled());
        copyTo.SetIsNextEnabled(copyFrom.IsNextEnabled());
        copyTo.SetIsFavorite(copyFrom.IsFavorite());
        copyTo.SetSingleView(copyFrom.SingleView());
    }
    const auto& from = *copyFrom.UnitStatus();
    auto& to = *copyTo.UnitStatus();
    to.setControllerType(from.ControllerType());
    to.setMediaType(from.MediaType());
    to.setControllerId(from.ControllerId());
    to.setControllerStateIndex(from.ControllerStateIndex());
    to.setPlayerStateIndex(from.PlayerStateIndex());
    to.setRecorderStateIndex(from.RecorderStateIndex());
    to.setDownloaderStateIndex(from.DownloaderStateIndex());

    // An episode never offers previous or next in the footer. With both on in the source, the
    // footer gets both off and the playing unit gets both on. A later copy out of the footer
    // passes on the switched-off flags.
    const bool episodeIntoFooter =
        copyFrom.UnitType() == Common::UnitType::EPISODE && locationTo == Common::UnitLocation::FOOTER;
    copyTo.SetIsPreviousEnabled(episodeIntoFooter ? false : copyFrom.IsPreviousEnabled());
    copyTo.SetIsNextEnabled(episodeIntoFooter ? false : copyFrom.IsNextEnabled());

    // Has to come last: clearing sets the source's type to UNKNOWN and its flags to false, which
    // the lines above still read.
    if (clearOrigin)
        ClearUnit(copyFrom);
}

// Looks at the unit's type alone, so a cleared unit gives UNKNOWN.
Common::BroadcastType PlaybackHelper::GetBroadcastType(const ViewUnit& unit)
{
    switch (unit.UnitType()) {
    case Common::UnitType::RADIO:
        return Common::BroadcastType::RADIO;
    case Common::UnitType::EPISODE:
        return Common::BroadcastType::EPISODE;
    case Common::UnitType::LOCAL:
        return Common::BroadcastType::LOCAL;
    default:
        return Common::BroadcastType::UNKNOWN;
    }
}

} // namespace Corvane::ViewModel::Playback
