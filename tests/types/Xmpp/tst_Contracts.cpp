/*
 * Runs the shared contract table over the pushed events, their base types and the track tags. The
 * class supplies a fixture name and the rows, and leaves the checking to its base.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Xmpp/XmppBaseEvent.h"
#include "types/Xmpp/XmppEndBeginBase.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"
#include "types/Xmpp/XmppTrackTags.h"

#include <QTest>

using namespace Corvane;

// Pushed events.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Xmpp"); }

    // Every row is made for the exact type it names, so the base types XmppBaseEvent and
    // XmppEndBeginBase are written and read as records of their own.
    QList<Tests::ContractRow> rows() const override
    {
        // Copied rows are easy to get wrong here, since the begin and end event names differ in
        // one word and a mismatched type still compiles.
        return {
            {QStringLiteral("XmppBaseEvent"), Tests::contractCase<Types::Xmpp::XmppBaseEvent>()},
            {QStringLiteral("XmppEndBeginBase"), Tests::contractCase<Types::Xmpp::XmppEndBeginBase>()},
            {QStringLiteral("XmppTrackBeginEvent"), Tests::contractCase<Types::Xmpp::XmppTrackBeginEvent>()},
            {QStringLiteral("XmppTrackEndEvent"), Tests::contractCase<Types::Xmpp::XmppTrackEndEvent>()},
            {QStringLiteral("XmppTrackRealignmentEvent"),
             Tests::contractCase<Types::Xmpp::XmppTrackRealignmentEvent>()},
            {QStringLiteral("XmppReplaceItemEvent"), Tests::contractCase<Types::Xmpp::XmppReplaceItemEvent>()},
            {QStringLiteral("XmppRefreshEvent"), Tests::contractCase<Types::Xmpp::XmppRefreshEvent>()},
            {QStringLiteral("XmppTrackTags"), Tests::contractCase<Types::Xmpp::XmppTrackTags>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
