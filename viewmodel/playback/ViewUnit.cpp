/*
 * Most setters store and notify, while a few keep related values in step. SetMediaContentType and
 * SetCentralIcon write the enum and its number before either signal goes out, so a handler of the
 * first notice sees both in agreement. The constructor passes two of the status object's notices
 * on as the unit's own signals, and SetImages derives the shown image from the two covers.
 */
#include "viewmodel/playback/ViewUnit.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

ViewUnit::ViewUnit(QObject* parent) : QObject(parent)
{
    // The status is changed on the UI thread only, so its notices reach bindings directly.
    statusFollow = unitStatus->PropertyChanged.subscribe([this](const QString& name) {
        // Other names are ignored. The text has to match what the status announces, or bindings on
        // the two numbers stop following it.
        if (name == u"PlayerStateIndex")
            Q_EMIT playerStateIndexChanged();
        else if (name == u"RecorderStateIndex")
            Q_EMIT recorderStateIndexChanged();
    });
}

void ViewUnit::SetIsClear(bool value)
{
    isClear = value;
    Q_EMIT isClearChanged();
}

void ViewUnit::SetUnitType(Common::UnitType value)
{
    unitType = value;
    Q_EMIT unitTypeChanged();
}

void ViewUnit::SetMediaContentType(Common::MediaType value)
{
    mediaContentType = value;
    mediaTypeNumberPresentation = static_cast<qint32>(value);
    Q_EMIT mediaTypeNumberPresentationChanged();
    Q_EMIT mediaContentTypeChanged();
}

void ViewUnit::SetItemUid(QString value)
{
    itemUid = std::move(value);
    Q_EMIT itemUidChanged();
}

void ViewUnit::SetAdditionalUid(QString value)
{
    additionalUid = std::move(value);
    Q_EMIT additionalUidChanged();
}

void ViewUnit::SetItemId(qint32 value)
{
    itemId = value;
    Q_EMIT itemIdChanged();
}

void ViewUnit::SetUnitDetail1(QString value)
{
    unitDetail1 = std::move(value);
    Q_EMIT unitDetail1Changed();
}

void ViewUnit::SetUnitDetail2(QString value)
{
    unitDetail2 = std::move(value);
    Q_EMIT unitDetail2Changed();
}

void ViewUnit::SetUnitDetail3(QString value)
{
    unitDetail3 = std::move(value);
    Q_EMIT unitDetail3Changed();
}

void ViewUnit::SetUnitDetail4(QString value)
{
    unitDetail4 = std::move(value);
    Q_EMIT unitDetail4Changed();
}

void ViewUnit::SetCoverMain(QString value)
{
    coverMain = std::move(value);
    Q_EMIT coverMainChanged();
}

void ViewUnit::SetCoverAdditional(QString value)
{
    coverAdditional = std::move(value);
    Q_EMIT coverAdditionalChanged();
}

void ViewUnit::SetUnitImage(QString value)
{
    unitImage = std::move(value);
    Q_EMIT unitImageChanged();
}

void ViewUnit::SetRemainingTime(qint32 value)
{
    remainingTime = value;
    Q_EMIT remainingTimeChanged();
}

void ViewUnit::SetEstimatedTime(qint32 value)
{
    estimatedTime = value;
    Q_EMIT estimatedTimeChanged();
}

void ViewUnit::SetIsPreviousEnabled(bool value)
{
    isPreviousEnabled = value;
    Q_EMIT isPreviousEnabledChanged();
}

void ViewUnit::SetIsCentralEnabled(bool value)
{
    isCentralEnabled = value;
    Q_EMIT isCentralEnabledChanged();
}

void ViewUnit::SetIsNextEnabled(bool value)
{
    isNextEnabled = value;
    Q_EMIT isNextEnabledChanged();
}

void ViewUnit::SetIsPinned(qint32 value)
{
    // Writing -1 to a new unit ends here without a notice; writing 1 then notifies once, however
    // often it is repeated.
    if (isPinned == value)
        return;
    isPinned = value;
    Q_EMIT isPinnedChanged();
}

void ViewUnit::SetIsFavorite(qint32 value)
{
    if (isFavorite == value)
        return;
    isFavorite = value;
    Q_EMIT isFavoriteChanged();
}

void ViewUnit::SetCentralIcon(Common::PlaybackCentralIcon value)
{
    centralIcon = value;
    centralIconStateIndex = static_cast<qint32>(value);
    Q_EMIT centralIconStateIndexChanged();
    Q_EMIT centralIconChanged();
}

void ViewUnit::SetSingleView(std::shared_ptr<Types::Base::BroadcastSingleView> value)
{
    // Null is replaced by a new, default-built page object, which is what lets callers use
    // SingleView without a null test.
    singleView = value ? std::move(value) : std::make_shared<Types::Base::BroadcastSingleView>();
    Q_EMIT singleViewChanged();
}

void ViewUnit::SetImages(const QString& mainImage, const QString& additionalImage)
{
    SetCoverMain(mainImage);
    SetCoverAdditional(additionalImage);
    // With "a.png" and "b.png" the unit shows "a.png"; with an empty main image it shows "b.png".
    const QString& chosen = !mainImage.isEmpty() ? mainImage : additionalImage;
    if (chosen.isEmpty()) {
        SetUnitImage(QStringLiteral(""));
        return;
    }
    // An image already on show is not announced again, although both covers above were; the empty
    // case always notifies.
    if (unitImage != chosen)
        SetUnitImage(chosen);
}

void ViewUnit::CleanImages()
{
    SetCoverMain(QStringLiteral(""));
    SetCoverAdditional(QStringLiteral(""));
    SetUnitImage(QStringLiteral(""));
}

// The flag is tested first because the status object outlives the item shown: a unit marked clear
// answers false whatever player state is left in it.
bool ViewUnit::IsPlaying() const { return !isClear && unitStatus->IsPlayingInProgress(); }

} // namespace Corvane::ViewModel::Playback
