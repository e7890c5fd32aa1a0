/*
 * Keeps the state of a footer bar as Qt properties that a view can bind to and other code can
 * write. A write goes through a setter into a private field and out again as a signal without
 * arguments, after which the listener reads the getter. The model checks no value and links no
 * fields except the icon and its number, so the writer must keep texts, covers and button flags in
 * step.
 */
#pragma once

#include "common/ItemKinds.h"
#include "common/PageKinds.h"

#include <QObject>
#include <QString>

namespace Corvane::ViewModel::Playback {

// What a footer player bar shows. Every setter notifies, also when the value stays; the icon's
// number stays 0 until the icon is first set. UI thread only.
class FooterModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::Common::FooterType playingType READ PlayingType WRITE SetPlayingType NOTIFY playingTypeChanged)
    Q_PROPERTY(QString itemId READ ItemId WRITE SetItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString footerFirstRowText READ FooterFirstRowText WRITE SetFooterFirstRowText NOTIFY
                   footerFirstRowTextChanged)
    Q_PROPERTY(QString footerSecondRowText READ FooterSecondRowText WRITE SetFooterSecondRowText NOTIFY
                   footerSecondRowTextChanged)
    Q_PROPERTY(QString footerThirdRowText READ FooterThirdRowText WRITE SetFooterThirdRowText NOTIFY
                   footerThirdRowTextChanged)
    Q_PROPERTY(QString footerCoverMain READ FooterCoverMain WRITE SetFooterCoverMain NOTIFY footerCoverMainChanged)
    Q_PROPERTY(QString footerCoverAdditional READ FooterCoverAdditional WRITE SetFooterCoverAdditional NOTIFY
                   footerCoverAdditionalChanged)
    Q_PROPERTY(qint32 footerPlayedTime READ FooterPlayedTime WRITE SetFooterPlayedTime NOTIFY footerPlayedTimeChanged)
    Q_PROPERTY(bool isPreviousEnabled READ IsPreviousEnabled WRITE SetIsPreviousEnabled NOTIFY
                   isPreviousEnabledChanged)
    Q_PROPERTY(bool isCentralEnabled READ IsCentralEnabled WRITE SetIsCentralEnabled NOTIFY isCentralEnabledChanged)
    Q_PROPERTY(bool isNextEnabled READ IsNextEnabled WRITE SetIsNextEnabled NOTIFY isNextEnabledChanged)
    Q_PROPERTY(Corvane::Common::PlaybackCentralIcon playerIcon READ PlayerIcon WRITE SetPlayerIcon NOTIFY
                   playerIconChanged)
    Q_PROPERTY(qint32 playerIconStateIndex READ PlayerIconStateIndex NOTIFY playerIconStateIndexChanged)

public:
    // With a parent, Qt deletes the model together with it; without one, whoever creates the model
    // must delete it.
    explicit FooterModel(QObject* parent = nullptr);

    Common::FooterType PlayingType() const { return playingType; }
    void SetPlayingType(Common::FooterType value);
    // The text getters return a reference to the field itself. Copy the string if the old value is
    // still needed after the next setter call.
    const QString& ItemId() const { return itemId; }
    void SetItemId(QString value);
    const QString& FooterFirstRowText() const { return footerFirstRowText; }
    void SetFooterFirstRowText(QString value);
    const QString& FooterSecondRowText() const { return footerSecondRowText; }
    void SetFooterSecondRowText(QString value);
    const QString& FooterThirdRowText() const { return footerThirdRowText; }
    void SetFooterThirdRowText(QString value);
    const QString& FooterCoverMain() const { return footerCoverMain; }
    void SetFooterCoverMain(QString value);
    const QString& FooterCoverAdditional() const { return footerCoverAdditional; }
    void SetFooterCoverAdditional(QString value);
    // Stored as given, with no range check, so a negative number is passed on to listeners too.
    qint32 FooterPlayedTime() const { return footerPlayedTime; }
    void SetFooterPlayedTime(qint32 value);
    bool IsPreviousEnabled() const { return isPreviousEnabled; }
    void SetIsPreviousEnabled(bool value);
    bool IsCentralEnabled() const { return isCentralEnabled; }
    void SetIsCentralEnabled(bool value);
    bool IsNextEnabled() const { return isNextEnabled; }
    void SetIsNextEnabled(bool value);
    // Also sets the number form, whose notice goes first.
    Common::PlaybackCentralIcon PlayerIcon() const { return playerIcon; }
    void SetPlayerIcon(Common::PlaybackCentralIcon value);
    // Has no setter and no WRITE in its property: the number changes through SetPlayerIcon alone
    // and so cannot drift from the icon after the first set.
    qint32 PlayerIconStateIndex() const { return playerIconStateIndex; }

Q_SIGNALS:
    // Signals fire one per field. While a writer fills several fields in turn, a listener can see
    // new and old values side by side.
    void playingTypeChanged();
    void itemIdChanged();
    void footerFirstRowTextChanged();
    void footerSecondRowTextChanged();
    void footerThirdRowTextChanged();
    void footerCoverMainChanged();
    void footerCoverAdditionalChanged();
    void footerPlayedTimeChanged();
    void isPreviousEnabledChanged();
    void isCentralEnabledChanged();
    void isNextEnabledChanged();
    void playerIconChanged();
    void playerIconStateIndexChanged();

private:
    // These starting values are set without a signal, so a view has to read the getters once and
    // not wait for the first notice.
    Common::FooterType playingType = Common::FooterType::UNKNOWN;
    QString itemId = QStringLiteral("");
    QString footerFirstRowText = QStringLiteral("");
    QString footerSecondRowText = QStringLiteral("");
    QString footerThirdRowText = QStringLiteral("");
    QString footerCoverMain = QStringLiteral("");
    QString footerCoverAdditional = QStringLiteral("");
    qint32 footerPlayedTime = 0;
    bool isPreviousEnabled = false;
    // Starts enabled, unlike its two neighbours, which stay off until a writer turns them on.
    bool isCentralEnabled = true;
    bool isNextEnabled = false;
    Common::PlaybackCentralIcon playerIcon = Common::PlaybackCentralIcon::PLAY;
    // Written as a literal, not computed from the icon above: another default icon would not
    // change this number.
    qint32 playerIconStateIndex = 0;
};

} // namespace Corvane::ViewModel::Playback
