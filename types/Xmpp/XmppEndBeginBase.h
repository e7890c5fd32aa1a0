#pragma once

#include "types/Xmpp/XmppBaseEvent.h"
#include "types/Xmpp/XmppTrackTags.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Xmpp {

// Base of the song begin and song end events.
class XmppEndBeginBase : public XmppBaseEvent {
public:
    static const Json::Contract<XmppEndBeginBase>& contract();

    QString command;
    // The stream the event is about.
    QString streamUID;
    QString songID;
    QString trackOccurrenceUID;
    QString status;
    std::shared_ptr<XmppTrackTags> trackTags;
    qint32 fingerprintCutting = 0;
    qint32 silenceDetection = 0;
    QString tagstring;
};

} // namespace Corvane::Types::Xmpp
