#pragma once

#include "types/Xmpp/XmppBaseEvent.h"
#include "types/Xmpp/XmppPosition.h"
#include "types/Xmpp/XmppTrackTags.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Xmpp {

// A correction of a song cut; its track tags name the cut song and tag it.
class XmppTrackRealignmentEvent : public XmppBaseEvent {
public:
    static const Json::Contract<XmppTrackRealignmentEvent>& contract();

    QString command;
    QString streamUID;
    QString songID;
    QString trackOccurrenceUID;
    QString silenceQuality;
    QString fingerprintQuality;
    std::shared_ptr<XmppPosition> positionBegin;
    std::shared_ptr<XmppPosition> positionEnd;
    std::shared_ptr<XmppTrackTags> trackTags;
    qint32 keep = 0;
    bool maybeIncomplete = false;
    QString cutQuality;
};

} // namespace Corvane::Types::Xmpp
