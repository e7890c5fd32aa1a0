/*
 * Builds begin, end and realignment events as shared objects for a song cutter, each stamped with
 * the stream named in the struct. begin() and end() take a plain byte count and wrap it with
 * position(); realignment() takes finished positions, since these may also carry a local count and
 * a byte sequence. Nothing is sent or queued here: the caller passes the events on in the order it
 * wants to test.
 */
#pragma once

#include "common/ItemKinds.h"
#include "types/Xmpp/XmppPosition.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"
#include "types/Xmpp/XmppTrackTags.h"

#include <QString>

#include <memory>

namespace Corvane::Tests {

// The server's track events for one stream as the XMPP channel hands them out, for tests and
// benchmarks that feed a song cutter by hand.
struct TrackEvents {
    // Read at the moment an event is built, so set it before the first call.
    QString stream;

    // position(5000) gives bytecount 5000, bytecountLocal 0 and an empty sequence. Each call makes
    // a new object, so no two events built by begin() or end() share one.
    static std::shared_ptr<Types::Xmpp::XmppPosition> position(qint64 bytecount, qint64 bytecountLocal = 0,
                                                               const QString& sequence = {})
    {
        auto at = std::make_shared<Types::Xmpp::XmppPosition>();
        at->bytecount = bytecount;
        at->bytecountLocal = bytecountLocal;
        at->characteristicSequence = sequence;
        return at;
    }

    std::shared_ptr<Types::Xmpp::XmppTrackBeginEvent> begin(const QString& song, qint32 revision, qint64 at) const
    {
        auto event = std::make_shared<Types::Xmpp::XmppTrackBeginEvent>();
        event->EventType = Common::XmppEventType::BEGIN_EVENT;
        event->streamUID = stream;
        event->songID = song;
        event->revision = revision;
        event->positionBegin = position(at);
        return event;
    }

    std::shared_ptr<Types::Xmpp::XmppTrackEndEvent> end(const QString& song, qint32 revision, qint64 at) const
    {
        auto event = std::make_shared<Types::Xmpp::XmppTrackEndEvent>();
        event->EventType = Common::XmppEventType::END_EVENT;
        event->streamUID = stream;
        event->songID = song;
        event->revision = revision;
        event->positionEnd = position(at);
        return event;
    }

    // Holds the caller's position objects, not copies: a change made later through a kept pointer
    // shows in the event. Unlike the other two it takes no revision.
    std::shared_ptr<Types::Xmpp::XmppTrackRealignmentEvent>
    realignment(const QString& song, std::shared_ptr<Types::Xmpp::XmppPosition> from,
                std::shared_ptr<Types::Xmpp::XmppPosition> to, const QString& artist, const QString& title,
                const QString& album = {}, const QString& coverURL = {}) const
    {
        auto event = std::make_shared<Types::Xmpp::XmppTrackRealignmentEvent>();
        event->EventType = Common::XmppEventType::REALIGNMENT_EVENT;
        event->streamUID = stream;
        event->songID = song;
        event->positionBegin = std::move(from);
        event->positionEnd = std::move(to);
        event->trackTags = std::make_shared<Types::Xmpp::XmppTrackTags>();
        event->trackTags->artist = artist;
        event->trackTags->title = title;
        event->trackTags->album = album;
        event->trackTags->coverURL = coverURL;
        return event;
    }
};

} // namespace Corvane::Tests
