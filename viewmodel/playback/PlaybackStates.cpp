/*
 * Stores the state the playback views bind to and answers what is playing. A setter writes its
 * field before it emits, so a slot that reads the property back gets the new value. The type
 * queries go through IsPlayingOfType, and the audio and video ones narrow the episode query
 * further.
 */
#include "viewmodel/playback/PlaybackStates.h"

namespace Corvane::ViewModel::Playback {

// The units get this object as their parent, so they live as long as it does and are not to be
// deleted elsewhere.
PlaybackStates::PlaybackStates(QObject* parent)
    : QObject(parent), headerUnit(new ViewUnit(this)), footerUnit(new ViewUnit(this)), playingUnit(new ViewUnit(this))
{
}

void PlaybackStates::SetIsHeaderContainsPlayingUnits(bool value)
{
    isHeaderContainsPlayingUnits = value;
    Q_EMIT isHeaderContainsPlayingUnitsChanged();
}

void PlaybackStates::SetIsFooterContainsPlayingUnits(bool value)
{
    isFooterContainsPlayingUnits = value;
    Q_EMIT isFooterContainsPlayingUnitsChanged();
}

void PlaybackStates::SetIsFooterVisible(bool value)
{
    isFooterVisible = value;
    Q_EMIT isFooterVisibleChanged();
}

void PlaybackStates::SetListMargin(QMarginsF value)
{
    listMargin = value;
    Q_EMIT listMarginChanged();
}

void PlaybackStates::SetCoexistenceWithFooter(bool coexistence)
{
    // True gives margins of 0, 0, 0, 86, false four zeros. The footer's visibility is a flag of
    // its own that callers set beside this.
    SetListMargin(coexistence ? QMarginsF(0, 0, 0, FooterMargin) : QMarginsF());
}

bool PlaybackStates::IsSomethingPlaying() const { return playingUnit->IsPlaying(); }

bool PlaybackStates::IsPlayingOfType(Common::UnitType type) const
{
    return playingUnit->IsPlaying() && playingUnit->UnitType() == type;
}

bool PlaybackStates::IsRadioPlaying() const { return IsPlayingOfType(Common::UnitType::RADIO); }

bool PlaybackStates::IsEpisodePlaying() const { return IsPlayingOfType(Common::UnitType::EPISODE); }

bool PlaybackStates::IsLocalPlaying() const { return IsPlayingOfType(Common::UnitType::LOCAL); }

bool PlaybackStates::IsAudioEpisodePlaying() const
{
    return IsEpisodePlaying() && playingUnit->MediaContentType() == Common::MediaType::AUDIO;
}

bool PlaybackStates::IsVideoEpisodePlaying() const
{
    return IsEpisodePlaying() && playingUnit->MediaContentType() == Common::MediaType::VIDEO;
}

bool PlaybackStates::AreUnitsEqualsByItemUid(const ViewUnit& unit1, const ViewUnit& unit2)
{
    return AreItemsUidEquals(unit1.ItemUid(), unit2.ItemUid());
}

bool PlaybackStates::AreUnitsEqualsByAdditionalUid(const ViewUnit& unit1, const ViewUnit& unit2)
{
    return AreItemsUidEquals(unit1.AdditionalUid(), unit2.AdditionalUid());
}

bool PlaybackStates::AreItemsUidEquals(const QString& itemUid1, const QString& itemUid2)
{
    // The empty check keeps two units without a uid from counting as the same item: "" and "" give
    // false, "a1" and "a1" true.
    return !itemUid1.isEmpty() && !itemUid2.isEmpty() && itemUid1 == itemUid2;
}

} // namespace Corvane::ViewModel::Playback
