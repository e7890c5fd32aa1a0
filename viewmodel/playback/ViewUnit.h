/*
 * Holds what the display of a playing item needs as bindable Qt properties: its ids, texts,
 * images, times, button states and marks. Code that fills a unit calls the setters, and bindings
 * read the getters again when a signal arrives. Four number properties are read-only because they
 * follow another value: two are stored beside their enum, and two are read from the status object
 * at each call. The image properties are read-only as well, and change through SetImages and
 * CleanImages.
 */
#pragma once

#include "common/ItemKinds.h"
#include "common/PageKinds.h"
#include "platform/core/EventSubscription.h"
#include "types/Base/BroadcastSingleView.h"
#include "types/LivingItems/ControllerStatus.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvane::ViewModel::Playback {

// One place that shows a playing item: the single page's header, the footer bar or the slot of
// the item the player plays. Every setter notifies, also when the value stays, so a page that
// rebinds sees the value again; only the pinned and favourite marks notify a change alone.
// The status object is the unit's own for its whole life: updates change its fields.
// UI thread only.
class ViewUnit : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isClear READ IsClear WRITE SetIsClear NOTIFY isClearChanged)
    Q_PROPERTY(Corvane::Common::UnitType unitType READ UnitType WRITE SetUnitType NOTIFY unitTypeChanged)
    Q_PROPERTY(Corvane::Common::MediaType mediaContentType READ MediaContentType WRITE SetMediaContentType NOTIFY
                   mediaContentTypeChanged)
    Q_PROPERTY(qint32 mediaTypeNumberPresentation READ MediaTypeNumberPresentation NOTIFY
                   mediaTypeNumberPresentationChanged)
    Q_PROPERTY(QString itemUid READ ItemUid WRITE SetItemUid NOTIFY itemUidChanged)
    Q_PROPERTY(QString additionalUid READ AdditionalUid WRITE SetAdditionalUid NOTIFY additionalUidChanged)
    Q_PROPERTY(qint32 itemId READ ItemId WRITE SetItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString unitDetail1 READ UnitDetail1 WRITE SetUnitDetail1 NOTIFY unitDetail1Changed)
    Q_PROPERTY(QString unitDetail2 READ UnitDetail2 WRITE SetUnitDetail2 NOTIFY unitDetail2Changed)
    Q_PROPERTY(QString unitDetail3 READ UnitDetail3 WRITE SetUnitDetail3 NOTIFY unitDetail3Changed)
    Q_PROPERTY(QString unitDetail4 READ UnitDetail4 WRITE SetUnitDetail4 NOTIFY unitDetail4Changed)
    Q_PROPERTY(QString coverMain READ CoverMain NOTIFY coverMainChanged)
    Q_PROPERTY(QString coverAdditional READ CoverAdditional NOTIFY coverAdditionalChanged)
    Q_PROPERTY(QString unitImage READ UnitImage NOTIFY unitImageChanged)
    Q_PROPERTY(qint32 remainingTime READ RemainingTime WRITE SetRemainingTime NOTIFY remainingTimeChanged)
    Q_PROPERTY(qint32 estimatedTime READ EstimatedTime WRITE SetEstimatedTime NOTIFY estimatedTimeChanged)
    Q_PROPERTY(bool isPreviousEnabled READ IsPreviousEnabled WRITE SetIsPreviousEnabled NOTIFY
                   isPreviousEnabledChanged)
    Q_PROPERTY(bool isCentralEnabled READ IsCentralEnabled WRITE SetIsCentralEnabled NOTIFY isCentralEnabledChanged)
    Q_PROPERTY(bool isNextEnabled READ IsNextEnabled WRITE SetIsNextEnabled NOTIFY isNextEnabledChanged)
    Q_PROPERTY(qint32 isPinned READ IsPinned WRITE SetIsPinned NOTIFY isPinnedChanged)
    Q_PROPERTY(qint32 isFavorite READ IsFavorite WRITE SetIsFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(Corvane::Common::PlaybackCentralIcon centralIcon READ CentralIcon WRITE SetCentralIcon NOTIFY
                   centralIconChanged)
    Q_PROPERTY(qint32 centralIconStateIndex READ CentralIconStateIndex NOTIFY centralIconStateIndexChanged)
    // The unit's live player and recorder states as numbers, following its status.
    Q_PROPERTY(qint32 playerStateIndex READ PlayerStateIndex NOTIFY playerStateIndexChanged)
    Q_PROPERTY(qint32 recorderStateIndex READ RecorderStateIndex NOTIFY recorderStateIndexChanged)

public:
    using Status = Types::LivingItems::ControllerStatus;

    explicit ViewUnit(QObject* parent = nullptr);

    bool IsClear() const { return isClear; }
    // Changes the flag alone: texts, images, times and the status keep their values, so code that
    // empties a unit has to reset those itself. IsPlaying depends on the flag but has no signal of
    // its own.
    void SetIsClear(bool value);
    Common::UnitType UnitType() const { return unitType; }
    void SetUnitType(Common::UnitType value);
    // Also sets the number form, whose notice goes first.
    Common::MediaType MediaContentType() const { return mediaContentType; }
    void SetMediaContentType(Common::MediaType value);
    qint32 MediaTypeNumberPresentation() const { return mediaTypeNumberPresentation; }
    // Like the other text getters, this refers to the member, so a reference kept across the next
    // setter call shows the new text.
    const QString& ItemUid() const { return itemUid; }
    void SetItemUid(QString value);
    const QString& AdditionalUid() const { return additionalUid; }
    void SetAdditionalUid(QString value);
    qint32 ItemId() const { return itemId; }
    void SetItemId(qint32 value);
    // Never null; the same object for the unit's life.
    const std::shared_ptr<Status>& UnitStatus() const { return unitStatus; }
    const QString& UnitDetail1() const { return unitDetail1; }
    void SetUnitDetail1(QString value);
    const QString& UnitDetail2() const { return unitDetail2; }
    void SetUnitDetail2(QString value);
    const QString& UnitDetail3() const { return unitDetail3; }
    void SetUnitDetail3(QString value);
    const QString& UnitDetail4() const { return unitDetail4; }
    void SetUnitDetail4(QString value);
    // Both covers keep what SetImages was given, so the one not shown can still be read.
    const QString& CoverMain() const { return coverMain; }
    const QString& CoverAdditional() const { return coverAdditional; }
    // Updated after both covers. When the main image goes from "a.png" to "b.png", a handler of
    // coverMainChanged still reads "a.png" here; wait for unitImageChanged to get the new one.
    const QString& UnitImage() const { return unitImage; }
    qint32 RemainingTime() const { return remainingTime; }
    void SetRemainingTime(qint32 value);
    qint32 EstimatedTime() const { return estimatedTime; }
    void SetEstimatedTime(qint32 value);
    bool IsPreviousEnabled() const { return isPreviousEnabled; }
    void SetIsPreviousEnabled(bool value);
    bool IsCentralEnabled() const { return isCentralEnabled; }
    void SetIsCentralEnabled(bool value);
    bool IsNextEnabled() const { return isNextEnabled; }
    void SetIsNextEnabled(bool value);
    // Notifies only a change.
    qint32 IsPinned() const { return isPinned; }
    void SetIsPinned(qint32 value);
    // Notifies only a change.
    qint32 IsFavorite() const { return isFavorite; }
    void SetIsFavorite(qint32 value);
    // Also sets the number form, whose notice goes first.
    Common::PlaybackCentralIcon CentralIcon() const { return centralIcon; }
    void SetCentralIcon(Common::PlaybackCentralIcon value);
    qint32 CentralIconStateIndex() const { return centralIconStateIndex; }
    // Read from the status at call time and not stored here, so there is no copy to fall behind.
    qint32 PlayerStateIndex() const { return static_cast<qint32>(unitStatus->PlayerStateIndex()); }
    qint32 RecorderStateIndex() const { return static_cast<qint32>(unitStatus->RecorderStateIndex()); }
    // The page the unit was filled from; never null.
    const std::shared_ptr<Types::Base::BroadcastSingleView>& SingleView() const { return singleView; }
    // Shares ownership of the page object and fills no other field from it; copying its details
    // into the unit is left to the caller. The page is not a Qt property, so a change of it is
    // seen through singleViewChanged or not at all.
    void SetSingleView(std::shared_ptr<Types::Base::BroadcastSingleView> value);

    // The unit shows the main image, else the additional one, else none.
    void SetImages(const QString& mainImage, const QString& additionalImage);
    // Sends three notices even when the images were empty already, and leaves the clear flag as it
    // is.
    void CleanImages();

    // Not clear, and the player connects, buffers or plays; a paused player does not count.
    bool IsPlaying() const;

Q_SIGNALS:
    void isClearChanged();
    void unitTypeChanged();
    void mediaContentTypeChanged();
    void mediaTypeNumberPresentationChanged();
    void itemUidChanged();
    void additionalUidChanged();
    void itemIdChanged();
    void unitDetail1Changed();
    void unitDetail2Changed();
    void unitDetail3Changed();
    void unitDetail4Changed();
    void coverMainChanged();
    void coverAdditionalChanged();
    void unitImageChanged();
    void remainingTimeChanged();
    void estimatedTimeChanged();
    void isPreviousEnabledChanged();
    void isCentralEnabledChanged();
    void isNextEnabledChanged();
    void isPinnedChanged();
    void isFavoriteChanged();
    void centralIconChanged();
    void centralIconStateIndexChanged();
    void singleViewChanged();
    // Comes from a notice of the status object, not from a setter of this class. It carries no
    // value; receivers read PlayerStateIndex.
    void playerStateIndexChanged();
    void recorderStateIndexChanged();

private:
    // These three are private so that the shown image cannot drift from the covers: other code has
    // to go through SetImages, which sets them together.
    void SetCoverMain(QString value);
    void SetCoverAdditional(QString value);
    void SetUnitImage(QString value);

    // A new unit is clear, so IsPlaying stays false until SetIsClear(false), whatever the status
    // says.
    bool isClear = true;
    Common::UnitType unitType = Common::UnitType::UNKNOWN;
    Common::MediaType mediaContentType = Common::MediaType::UNKNOWN;
    // No setter has run at the start, so this number has to be kept in agreement with the enum's
    // initial value by hand; the same goes for the central icon's number.
    qint32 mediaTypeNumberPresentation = 0;
    QString itemUid = QStringLiteral("");
    QString additionalUid = QStringLiteral("");
    qint32 itemId = -1;
    // The const fixes the pointer, not the object: fields may change, but the object cannot be
    // swapped, since the constructor subscribes just once.
    const std::shared_ptr<Status> unitStatus = std::make_shared<Status>();
    // Has to stay declared after the status. Members are destroyed in reverse order, so the
    // subscription, whose handler captures this unit, goes while the status still exists.
    Platform::EventSubscription statusFollow;
    QString unitDetail1 = QStringLiteral("");
    QString unitDetail2 = QStringLiteral("");
    QString unitDetail3 = QStringLiteral("");
    QString unitDetail4 = QStringLiteral("");
    QString coverMain = QStringLiteral("");
    QString coverAdditional = QStringLiteral("");
    QString unitImage = QStringLiteral("");
    qint32 remainingTime = 0;
    // Starts at -1, unlike the remaining time. The setter checks no range, so readers have to
    // expect a negative value.
    qint32 estimatedTime = -1;
    bool isPreviousEnabled = false;
    // Alone of the three buttons the central one starts enabled; the other two stay off until a
    // setter turns them on.
    bool isCentralEnabled = true;
    bool isNextEnabled = false;
    // The start value differs from both 0 and 1, so the first write of either is a change and
    // notifies.
    qint32 isPinned = -1;
    qint32 isFavorite = -1;
    Common::PlaybackCentralIcon centralIcon = Common::PlaybackCentralIcon::PLAY;
    qint32 centralIconStateIndex = 0;
    // Built at once, so that SingleView can be dereferenced before the first SetSingleView.
    std::shared_ptr<Types::Base::BroadcastSingleView> singleView = std::make_shared<Types::Base::BroadcastSingleView>();
};

} // namespace Corvane::ViewModel::Playback
