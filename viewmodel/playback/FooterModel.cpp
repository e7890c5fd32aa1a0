/*
 * Stores what the footer bar shows and tells Qt listeners about each write. The setters write the
 * field before they emit, because a directly connected slot runs inside the emit and must read the
 * new value through the getter. No setter compares old and new, so a slot that writes the same
 * property back on its own signal would recurse without end.
 */
#include "viewmodel/playback/FooterModel.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

FooterModel::FooterModel(QObject* parent) : QObject(parent) {}

void FooterModel::SetPlayingType(Common::FooterType value)
{
    playingType = value;
    Q_EMIT playingTypeChanged();
}

void FooterModel::SetItemId(QString value)
{
    itemId = std::move(value);
    Q_EMIT itemIdChanged();
}

void FooterModel::SetFooterFirstRowText(QString value)
{
    footerFirstRowText = std::move(value);
    Q_EMIT footerFirstRowTextChanged();
}

void FooterModel::SetFooterSecondRowText(QString value)
{
    footerSecondRowText = std::move(value);
    Q_EMIT footerSecondRowTextChanged();
}

void FooterModel::SetFooterThirdRowText(QString value)
{
    footerThirdRowText = std::move(value);
    Q_EMIT footerThirdRowTextChanged();
}

void FooterModel::SetFooterCoverMain(QString value)
{
    footerCoverMain = std::move(value);
    Q_EMIT footerCoverMainChanged();
}

void FooterModel::SetFooterCoverAdditional(QString value)
{
    footerCoverAdditional = std::move(value);
    Q_EMIT footerCoverAdditionalChanged();
}

void FooterModel::SetFooterPlayedTime(qint32 value)
{
    footerPlayedTime = value;
    Q_EMIT footerPlayedTimeChanged();
}

void FooterModel::SetIsPreviousEnabled(bool value)
{
    isPreviousEnabled = value;
    Q_EMIT isPreviousEnabledChanged();
}

void FooterModel::SetIsCentralEnabled(bool value)
{
    isCentralEnabled = value;
    Q_EMIT isCentralEnabledChanged();
}

void FooterModel::SetIsNextEnabled(bool value)
{
    isNextEnabled = value;
    Q_EMIT isNextEnabledChanged();
}

// Both fields are written before either signal goes out, so a slot on the first notice already
// reads a matching pair. The index is the enum's underlying number: renumbering the enum changes
// what listeners of the index receive.
void FooterModel::SetPlayerIcon(Common::PlaybackCentralIcon value)
{
    playerIcon = value;
    playerIconStateIndex = static_cast<qint32>(value);
    Q_EMIT playerIconStateIndexChanged();
    Q_EMIT playerIconChanged();
}

} // namespace Corvane::ViewModel::Playback
