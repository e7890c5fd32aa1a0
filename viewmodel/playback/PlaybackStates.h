#pragma once

#include "viewmodel/playback/ViewUnit.h"

#include <QMarginsF>
#include <QObject>

namespace Corvane::ViewModel::Playback {

// The three units of the playback views (header, footer, playing slot), made once and never
// replaced, and what the pages lay out around them. The queries read the playing unit only.
// Every setter notifies, also when the value stays. UI thread only.
class PlaybackStates : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHeaderContainsPlayingUnits READ IsHeaderContainsPlayingUnits WRITE
                   SetIsHeaderContainsPlayingUnits NOTIFY isHeaderContainsPlayingUnitsChanged)
    Q_PROPERTY(bool isFooterContainsPlayingUnits READ IsFooterContainsPlayingUnits WRITE
                   SetIsFooterContainsPlayingUnits NOTIFY isFooterContainsPlayingUnitsChanged)
    Q_PROPERTY(Corvane::ViewModel::Playback::ViewUnit* headerUnit READ HeaderUnit CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Playback::ViewUnit* footerUnit READ FooterUnit CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Playback::ViewUnit* playingUnit READ PlayingUnit CONSTANT)
    Q_PROPERTY(bool isFooterVisible READ IsFooterVisible WRITE SetIsFooterVisible NOTIFY isFooterVisibleChanged)
    // Left, top, right, bottom.
    Q_PROPERTY(QMarginsF listMargin READ ListMargin WRITE SetListMargin NOTIFY listMarginChanged)

public:
    explicit PlaybackStates(QObject* parent = nullptr);

    bool IsHeaderContainsPlayingUnits() const { return isHeaderContainsPlayingUnits; }
    void SetIsHeaderContainsPlayingUnits(bool value);
    bool IsFooterContainsPlayingUnits() const { return isFooterContainsPlayingUnits; }
    void SetIsFooterContainsPlayingUnits(bool value);
    ViewUnit* HeaderUnit() const { return headerUnit; }
    ViewUnit* FooterUnit() const { return footerUnit; }
    ViewUnit* PlayingUnit() const { return playingUnit; }
    bool IsFooterVisible() const { return isFooterVisible; }
    void SetIsFooterVisible(bool value);
    QMarginsF ListMargin() const { return listMargin; }
    void SetListMargin(QMarginsF value);
    // The lists' bottom margin leaves room for the footer, or none; notifies also unchanged.
    void SetCoexistenceWithFooter(bool coexistence);
    static constexpr double FooterMargin = 86;

    bool IsSomethingPlaying() const;
    bool IsRadioPlaying() const;
    bool IsEpisodePlaying() const;
    bool IsLocalPlaying() const;
    bool IsAudioEpisodePlaying() const;
    bool IsVideoEpisodePlaying() const;

    // Both ids are non-empty and equal (ordinal).
    static bool AreUnitsEqualsByItemUid(const ViewUnit& unit1, const ViewUnit& unit2);
    static bool AreUnitsEqualsByAdditionalUid(const ViewUnit& unit1, const ViewUnit& unit2);
    static bool AreItemsUidEquals(const QString& itemUid1, const QString& itemUid2);

Q_SIGNALS:
    void isHeaderContainsPlayingUnitsChanged();
    void isFooterContainsPlayingUnitsChanged();
    void isFooterVisibleChanged();
    void listMarginChanged();

private:
    bool IsPlayingOfType(Common::UnitType type) const;

    bool isHeaderContainsPlayingUnits = false;
    bool isFooterContainsPlayingUnits = false;
    ViewUnit* const headerUnit;
    ViewUnit* const footerUnit;
    ViewUnit* const playingUnit;
    bool isFooterVisible = false;
    QMarginsF listMargin;
};

} // namespace Corvane::ViewModel::Playback
