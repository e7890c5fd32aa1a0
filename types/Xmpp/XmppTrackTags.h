#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Xmpp {

// The tags of the track that a song event announces.
class XmppTrackTags {
public:
    static const Json::Contract<XmppTrackTags>& contract();

    qint32 TYPE = 0;
    QString title;
    QString artist;
    qint32 duration = 0;
    qint32 year = 0;
    qint32 trackNr = 0;
    QString album;
    QString coverURL;
    QString albumArtist;
    QString trackUID;
    QString albumArtistUID;
    QString artistUID;
    QString albumUID;
};

} // namespace Corvane::Types::Xmpp
