/*
 * Feeds JSON message bodies to XmppEventsFactory and checks the event objects that come out. Most
 * cases are table rows: message() wraps a list of events in a body with a type table, and
 * outcome() reduces the converted result to one short string that the row can state. The remaining
 * tests look into the converted objects, for the fields of a track event and for what the factory
 * fills in on the items of a replace event.
 */
#include "api/events/XmppEventsFactory.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Api::Events::XmppEventsFactory;
using Corvane::Common::XmppEventType;
using Corvane::Types::Xmpp::XmppBaseEvent;
using Corvane::Types::Xmpp::XmppReplaceItemEvent;
using Corvane::Types::Xmpp::XmppTrackEndEvent;

namespace {

const QString Server = QStringLiteral("push.corvane.test");
// Each message carries its own table from type names to the numbers its events use in "TYPE". The
// 4 is written as text on purpose: the row with every kind still expects a realignment for it. The
// 9 belongs to a name that no event kind stands for.
const QString AllTypes = QStringLiteral(
    "\"TYPES\":{\"jData.events.TrackBeginShoutcast\":1,\"jData.events.TrackEndShoutcast\":7,"
    "\"jData.events.TrackShoutcastRealignment\":\"4\",\"jData.events.List.ReplaceItems\":5,"
    "\"jData.events.List.RefreshList\":6,\"jData.events.List.Unheard\":9}");
const QString OneItem = QStringLiteral("[{\"stream\":{\"streamUID\":\"s1\",\"logo\":\"l.png\"}}]");

// The head holds further members without a trailing comma; the comma is added only when there is a
// head, so that an empty one still gives valid JSON.
QString message(const QString& head, const QString& events)
{
    return u'{' + head + (head.isEmpty() ? QString() : QStringLiteral(",")) + AllTypes + QStringLiteral(",\"events\":")
        + events + u'}';
}

QString kindName(XmppEventType type)
{
    switch (type) {
    case XmppEventType::BEGIN_EVENT: return QStringLiteral("begin");
    case XmppEventType::END_EVENT: return QStringLiteral("end");
    case XmppEventType::REALIGNMENT_EVENT: return QStringLiteral("realign");
    case XmppEventType::REPLACE_EVENT: return QStringLiteral("replace");
    case XmppEventType::REFRESH_EVENT: return QStringLiteral("refresh");
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case XmppEventType::UNKNOWN_EVENT: break;
    }
    return QStringLiteral("unknown");
}

// "kind/revision" per event, in order; "throws" when the message fails.
QString outcome(const QString& body)
{
    // An empty result means that the conversion succeeded and left no events, which the rows keep
    // apart from "throws".
    try {
        const auto converted = XmppEventsFactory().GetConvertedXmppMessage(body, Server);
        QStringList events;
        for (const auto& event : converted->events)
            events << kindName(event->EventType) + u'/' + QString::number(event->revision);
        return events.join(u' ');
    } catch (const std::exception&) {
        return QStringLiteral("throws");
    }
}

} // namespace

class TestXmppEventsFactory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void converts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The kind has to come from TYPE 7 through the table, whatever the EventType member in the
        // JSON says. The revision of 3 must not survive either: the rows expect the sequence
        // number or 0 in its place.
        const QString end = QStringLiteral("{\"TYPE\":7,\"revision\":3,\"EventType\":6}");
        QTest::newRow("sequence number becomes the track revision")
            << message(QStringLiteral("\"sequenceNumber\":12"), u'[' + end + u']') << QStringLiteral("end/12");
        QTest::newRow("no sequence number: revision 0") << message({}, u'[' + end + u']') << QStringLiteral("end/0");
        QTest::newRow("sequence number as text: 0")
            << message(QStringLiteral("\"sequenceNumber\":\"12\""), u'[' + end + u']') << QStringLiteral("end/0");
        // 4294967296 is 2^32, one more than 32 bits can hold; the expected 0 shows that it is
        // neither cut down nor a reason to fail.
        QTest::newRow("sequence number beyond 32 bits: 0")
            << message(QStringLiteral("\"sequenceNumber\":4294967296"), u'[' + end + u']') << QStringLiteral("end/0");
        // The sequence number 8 goes to the track events only: TYPE 4 brings revision 1 and ends
        // with 8, while refresh and replace keep their own 2 and 3.
        QTest::newRow("every kind in message order, list events keep their revision")
            << message(QStringLiteral("\"sequenceNumber\":8"),
                       QStringLiteral("[{\"TYPE\":6,\"revision\":2},{\"TYPE\":5,\"revision\":3,\"data\":") + OneItem
                           + QStringLiteral("},{\"TYPE\":1},{\"TYPE\":4,\"revision\":1},") + end + u']')
            << QStringLiteral("refresh/2 replace/3 begin/8 realign/8 end/8");
        QTest::newRow("elements that are no objects are skipped")
            << message({}, QStringLiteral("[5,\"x\",null,[],") + end + u']') << QStringLiteral("end/0");
        QTest::newRow("a kind the table names but nobody knows is skipped")
            << message({}, QStringLiteral("[{\"TYPE\":9},") + end + u']') << QStringLiteral("end/0");
        // An empty list, no data member and a null are treated alike: the event disappears without
        // failing the message.
        QTest::newRow("replace without items is dropped")
            << message({}, QStringLiteral("[{\"TYPE\":5,\"data\":[]},{\"TYPE\":5},{\"TYPE\":5,\"data\":null}]"))
            << QString();
        QTest::newRow("no events member") << u'{' + AllTypes + u'}' << QString();
        QTest::newRow("events not an array") << message({}, QStringLiteral("{\"TYPE\":7}")) << QString();

        QTest::newRow("fails: no TYPES") << QStringLiteral("{\"events\":[") + end + QStringLiteral("]}")
                                         << QStringLiteral("throws");
        // The events list is empty here, so the failure can only come from the table itself.
        QTest::newRow("fails: empty TYPES")
            << QStringLiteral("{\"TYPES\":{},\"events\":[]}") << QStringLiteral("throws");
        // Two names share the number 7, which would leave the kind of a TYPE 7 event open.
        QTest::newRow("fails: alias twice")
            << QStringLiteral("{\"TYPES\":{\"jData.events.TrackEndShoutcast\":7,\"a\":7},\"events\":[]}")
            << QStringLiteral("throws");
        QTest::newRow("fails: not JSON") << QStringLiteral("sequenceNumber: 1") << QStringLiteral("throws");
        QTest::newRow("fails: event without TYPE")
            << message({}, QStringLiteral("[{\"revision\":1}]")) << QStringLiteral("throws");
        QTest::newRow("fails: TYPE not in the table")
            << message({}, QStringLiteral("[{\"TYPE\":3}]")) << QStringLiteral("throws");
        // Text is accepted for a number in the table but not for the TYPE of an event.
        QTest::newRow("fails: TYPE is no number")
            << message({}, QStringLiteral("[{\"TYPE\":\"7\"}]")) << QStringLiteral("throws");
        // The first event is valid, yet nothing of the message is delivered: one unreadable event
        // fails the whole conversion. Here positionEnd is a number where the contract has an
        // object.
        QTest::newRow("fails: a known kind that its contract cannot read")
            << message({}, QStringLiteral("[") + end + QStringLiteral(",{\"TYPE\":7,\"positionEnd\":5}]"))
            << QStringLiteral("throws");
    }

    void converts()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(outcome(body), expected);
    }

    void readsTheTrackEventWhole()
    {
        // The byte count of 5000000000 is above 2^32, so it arrives whole only if it is read and
        // stored with 64 bits.
        const auto converted = XmppEventsFactory().GetConvertedXmppMessage(
            message(QStringLiteral("\"sequenceNumber\":12"),
                    QStringLiteral("[{\"TYPE\":7,\"streamUID\":\"s1\",\"songID\":\"x\",\"positionEnd\":"
                                   "{\"bytecount\":5000000000,\"characteristicSequence\":\"QUJD\"}}]")),
            Server);
        QCOMPARE(converted->events.size(), 1);
        // The cast gives null for another event type, and the check after it ends the test before
        // the pointer is used.
        const auto end = std::dynamic_pointer_cast<XmppTrackEndEvent>(converted->events[0]);
        QVERIFY(end);
        QCOMPARE(end->TYPE, 7);
        QCOMPARE(end->streamUID, QStringLiteral("s1"));
        QVERIFY(end->positionEnd);
        QCOMPARE(end->positionEnd->bytecount, Q_INT64_C(5000000000));
        QCOMPARE(end->positionEnd->characteristicSequence, QStringLiteral("QUJD"));
    }

    void completesReplaceItems_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("expectedLogo");
        // The ampersand has to come through as it is, neither turned into an entity nor
        // percent-encoded.
        QTest::newRow("relative logo goes to the server")
            << QStringLiteral("logos/a&b.png")
            << QStringLiteral("https://") + Server + QStringLiteral("/logos/a&b.png");
        QTest::newRow("logo on the server stays") << QStringLiteral("https://") + Server + QStringLiteral("/a.png")
                                                  << QStringLiteral("https://") + Server + QStringLiteral("/a.png");
        QTest::newRow("empty logo stays") << QString() << QString();
    }

    void completesReplaceItems()
    {
        QFETCH(QString, logo);
        QFETCH(QString, expectedLogo);
        // The first item has a stream with a UID and a currentlyPlaying without one; the second
        // has no stream at all. Together they show where the UID is taken from and what happens
        // when there is none.
        const QString body = message(
            {},
            QStringLiteral("[{\"TYPE\":5,\"data\":[{\"stream\":{\"streamUID\":\"s1\",\"logo\":\"%1\"},"
                           "\"currentlyPlaying\":{\"title\":\"Tom & Jerry \u00e9\"}},{\"currentlyPlaying\":{}}]}]")
                .arg(logo));
        const auto converted = XmppEventsFactory().GetConvertedXmppMessage(body, Server);
        QCOMPARE(converted->events.size(), 1);
        const auto replace = std::dynamic_pointer_cast<XmppReplaceItemEvent>(converted->events[0]);
        // Both pointers are checked before the items are read, as data may be null.
        QVERIFY(replace && replace->data);
        QCOMPARE(replace->data->size(), 2);
        const auto& item = replace->data->at(0);
        QCOMPARE(item->stream->logo, expectedLogo);
        // The JSON gives no streamUID inside currentlyPlaying, so this value was copied over from
        // the stream of the same item.
        QCOMPARE(item->currentlyPlaying->streamUID, QStringLiteral("s1"));
        QCOMPARE(item->currentlyPlaying->title, QStringLiteral("Tom & Jerry \u00e9"));
        // An item without a stream has no UID to give.
        QVERIFY(replace->data->at(1)->currentlyPlaying->streamUID.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestXmppEventsFactory)
#include "tst_XmppEventsFactory.moc"
