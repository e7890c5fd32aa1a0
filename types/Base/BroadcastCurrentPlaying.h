#pragma once

#include "platform/core/Event.h"
#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// The track a stream plays now. Title, Artist, CoverURL and Age are notifying twins of
// the plain fields title, artist, coverURL and age: same value, but only they notify.
// Text setters take their value by value: a text read from JSON is moved in, not shared.
class BroadcastCurrentPlaying {
public:
    static const Json::Contract<BroadcastCurrentPlaying>& contract();

    Platform::Event<QString> PropertyChanged;

    const QString& Title() const { return title; }
    void setTitle(QString value);
    const QString& Artist() const { return artist; }
    void setArtist(QString value);
    const QString& CoverURL() const { return coverURL; }
    void setCoverURL(QString value);
    qint32 Age() const { return age; }
    void setAge(qint32 value);

    QString TYPE;
    qint32 age = 0;
    QString album;
    QString albumArtist;
    QString albumArtistUID;
    QString albumUID;
    QString artist = QStringLiteral("");
    QString artistUID;
    QString coverURL = QStringLiteral("");
    qint32 duration = 0;
    QString fullTitle;
    QString streamUID;
    QString title = QStringLiteral("");
    qint32 trackNr = 0;
    QString trackUID;
    qint32 year = 0;
};

} // namespace Corvane::Types::Base
