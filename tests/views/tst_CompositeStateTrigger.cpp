/*
 * Drives a composite trigger through its collection of member triggers and checks that its state
 * follows the chosen operator. A member's change reaches the composite within the setter call, so
 * the tests compare straight after each step and need no event loop. The same holds for appending,
 * removing, replacing and destroying members, and for changing the operator. Registration is
 * visible from outside as a token on the member, above zero while it belongs to a composite and 0
 * once it has left. The last two tests cover the weak event listener by itself.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "views/module/ViewsModule.h"
#include "views/triggers/BooleanDataTrigger.h"
#include "views/triggers/CompositeStateTrigger.h"
#include "views/triggers/IsFalseStateTrigger.h"
#include "views/triggers/StateTrigger.h"
#include "views/triggers/StateTriggerCollection.h"
#include "views/triggers/WeakEventListener.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane::Views;
using Operator = CompositeStateTrigger::LogicalOperator;

namespace {

// A value trigger whose activity the test sets.
class SwitchTrigger : public IsFalseStateTrigger {
public:
    // The base trigger is active while its value is false, so the flag is inverted: set(true)
    // stores false and turns the trigger on.
    void set(bool active) { SetValue(!active); }
};

} // namespace

class TestCompositeStateTrigger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewsModule::registerTypes(); }

    // An And over no members would hold by plain logic. These rows fix the rule that an empty
    // collection is inactive whatever the operator.
    void emptyCompositeIsInactive_data()
    {
        QTest::addColumn<Operator>("op");
        QTest::newRow("and") << Operator::And;
        QTest::newRow("or") << Operator::Or;
        QTest::newRow("only one") << Operator::OnlyOne;
    }
    void emptyCompositeIsInactive()
    {
        QFETCH(Operator, op);
        CompositeStateTrigger composite;
        composite.SetOperator(op);
        QVERIFY(composite.StateTriggers());
        QCOMPARE(composite.StateTriggers()->Size(), 0);
        QVERIFY(!composite.IsActive());
        QVERIFY(!composite.active());
    }

    void operatorCombinesMembers_data()
    {
        QTest::addColumn<Operator>("op");
        QTest::addColumn<QList<bool>>("members");
        QTest::addColumn<bool>("active");
        QTest::newRow("and: all active") << Operator::And << QList<bool>{true, true} << true;
        QTest::newRow("and: one inactive") << Operator::And << QList<bool>{true, false} << false;
        QTest::newRow("or: one active") << Operator::Or << QList<bool>{false, true, false} << true;
        QTest::newRow("or: none active") << Operator::Or << QList<bool>{false, false} << false;
        // One active member among three gives true, while two active ones in the next row give
        // false, so a search that stops at the first active member would not do.
        QTest::newRow("only one: exactly one of several") << Operator::OnlyOne << QList<bool>{false, true, false} << true;
        QTest::newRow("only one: two active") << Operator::OnlyOne << QList<bool>{true, true} << false;
    }
    void operatorCombinesMembers()
    {
        QFETCH(Operator, op);
        QFETCH(QList<bool>, members);
        QFETCH(bool, active);
        CompositeStateTrigger composite;
        composite.SetOperator(op);
        // Declared after the composite, so the members are destroyed first, while the composite
        // they are registered with still exists.
        std::vector<std::unique_ptr<StateTrigger>> triggers;
        for (bool member : members) {
            triggers.push_back(std::make_unique<StateTrigger>());
            // The state is set before the append, so the composite has to read a member's present
            // state when it joins and not only listen for later changes.
            triggers.back()->SetIsActive(member);
            composite.StateTriggers()->Append(triggers.back().get());
        }
        QCOMPARE(composite.IsActive(), active);
    }

    // No operator is set, so this also shows the default: with one of two members active the
    // composite stays off, and it turns on with both, as And requires.
    void memberChangeReevaluatesAtOnce()
    {
        CompositeStateTrigger composite;
        StateTrigger plain;
        SwitchTrigger value;
        composite.StateTriggers()->Append(&plain);
        composite.StateTriggers()->Append(&value);
        // The token is stored on the member itself and is above zero as soon as the append
        // returns.
        QVERIFY(CompositeStateTrigger::GetRegistrationToken(&plain) > 0);
        QVERIFY(!composite.IsActive());
        plain.SetIsActive(true);
        QVERIFY(!composite.IsActive());
        value.set(true);
        QVERIFY(composite.IsActive());
        QVERIFY(composite.active());
        plain.SetIsActive(false);
        QVERIFY(!composite.IsActive());
    }

    void sameStateTwiceRaisesOnce()
    {
        CompositeStateTrigger composite;
        composite.SetOperator(Operator::Or);
        StateTrigger a;
        StateTrigger b;
        composite.StateTriggers()->Append(&a);
        composite.StateTriggers()->Append(&b);
        int raised = 0;
        auto subscription = composite.IsActiveChanged().subscribe([&](QObject* sender) {
            QCOMPARE(sender, &composite);
            ++raised;
        });
        a.SetIsActive(true);
        // The composite is already active through a. With b active as well the Or still gives
        // true, so the state does not change and no second event is raised.
        b.SetIsActive(true);
        QCOMPARE(raised, 1);
    }

    // A composite can be a member of another one. The leaf's change turns the inner composite on,
    // whose own change makes the outer one evaluate, all before SetIsActive returns.
    void compositesNest()
    {
        CompositeStateTrigger outer;
        CompositeStateTrigger inner;
        inner.SetOperator(Operator::Or);
        StateTrigger leaf;
        inner.StateTriggers()->Append(&leaf);
        outer.StateTriggers()->Append(&inner);
        QVERIFY(!outer.IsActive());
        leaf.SetIsActive(true);
        QVERIFY(inner.IsActive());
        QVERIFY(outer.IsActive());
    }

    void removedMemberIsReleased_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("removed") << QStringLiteral("remove");
        QTest::newRow("replaced") << QStringLiteral("replace");
        QTest::newRow("cleared") << QStringLiteral("clear");
        QTest::newRow("collection reassigned") << QStringLiteral("reassign");
    }
    void removedMemberIsReleased()
    {
        QFETCH(QString, how);
        CompositeStateTrigger composite;
        composite.SetOperator(Operator::Or);
        StateTrigger leaving;
        StateTrigger staying;
        // Active from the start and the sole member, so the Or holds only because of it and has to
        // fall once it leaves.
        leaving.SetIsActive(true);
        composite.StateTriggers()->Append(&leaving);
        QVERIFY(composite.IsActive());
        if (how == u"remove") {
            // Appended before the removal so that the collection does not become empty. The
            // composite is then inactive because of its remaining member and not because of the
            // rule for empty collections.
            composite.StateTriggers()->Append(&staying);
            composite.StateTriggers()->RemoveAt(0);
        } else if (how == u"replace") {
            composite.StateTriggers()->Replace(0, &staying);
        } else if (how == u"clear") {
            composite.StateTriggers()->Clear();
            composite.StateTriggers()->Append(&staying);
        } else {
            auto* fresh = new StateTriggerCollection(&composite);
            // Filled before it is handed over, so SetStateTriggers has to register members that
            // are already in the collection, not just later additions.
            fresh->Append(&staying);
            composite.SetStateTriggers(fresh);
        }
        // Evaluated again on the removal, and the member no longer counts.
        QVERIFY(!composite.IsActive());
        QCOMPARE(CompositeStateTrigger::GetRegistrationToken(&leaving), 0);
        // The member is active at this point, so it goes off and on again to make a real change. A
        // subscription left behind would turn the composite on here.
        leaving.SetIsActive(false);
        leaving.SetIsActive(true);
        QVERIFY(!composite.IsActive());
        staying.SetIsActive(true);
        QVERIFY(composite.IsActive());
    }

    void destroyedMemberIsReleased()
    {
        CompositeStateTrigger composite;
        auto value = std::make_unique<SwitchTrigger>();
        StateTrigger other;
        composite.StateTriggers()->Append(value.get());
        composite.StateTriggers()->Append(&other);
        value->set(true);
        other.SetIsActive(true);
        QVERIFY(composite.IsActive());
        other.SetIsActive(false);
        QVERIFY(!composite.IsActive());
        // Both members are on when the first is destroyed. The collection must drop it by itself,
        // as nobody calls RemoveAt, and later evaluations must work with the remaining member
        // alone.
        other.SetIsActive(true);
        value.reset();
        QCOMPARE(composite.StateTriggers()->Size(), 1);
        other.SetIsActive(false);
        QVERIFY(!composite.IsActive());
    }

    void dataTriggerIsNotSupported()
    {
        // Created before the append, because the message to be found is reported during that call.
        Corvane::Tests::DiagnosticCapture capture;
        CompositeStateTrigger composite;
        BooleanDataTrigger data;
        composite.StateTriggers()->Append(&data);
        QVERIFY(capture.shortTexts().contains(CompositeStateTrigger::NotSupportedMessage));
        // It gives no value: an And over members without values holds, an Or does not.
        QVERIFY(composite.IsActive());
        // Changing the operator evaluates again at once, without a change in the members.
        composite.SetOperator(Operator::Or);
        QVERIFY(!composite.IsActive());
    }

    void refusedListKeepsTheOldCollection()
    {
        Corvane::Tests::DiagnosticCapture capture;
        CompositeStateTrigger composite;
        composite.SetOperator(Operator::Or);
        StateTrigger kept;
        kept.SetIsActive(true);
        QVERIFY(composite.SetStateTriggerList({&kept}));
        QVERIFY(composite.IsActive());
        StateTriggerCollection* before = composite.StateTriggers();
        BooleanDataTrigger data;
        StateTrigger other;
        // One unsupported entry refuses the whole list, including the plain trigger before it.
        QVERIFY(!composite.SetStateTriggerList({&other, &data}));
        QCOMPARE(composite.StateTriggers(), before);
        QVERIFY(capture.shortTexts().contains(CompositeStateTrigger::NotSupportedMessage));
        // Only the kept trigger is active. Had the refused list been taken in part, its inactive
        // member would have left the Or false.
        QVERIFY(composite.IsActive());
    }

    void weakListenerDetachesOnceAfterTheInstanceIsGone()
    {
        auto instance = std::make_unique<QObject>();
        QObject source;
        WeakEventListener<QObject, QObject, int> listener(instance.get());
        int events = 0;
        int detaches = 0;
        listener.OnEventAction = [&](QObject*, QObject*, int) { ++events; };
        listener.OnDetachAction = [&](QObject* gone, auto*) {
            // The instance is already destroyed when the detach action runs, so the action
            // receives null and must not rely on the object.
            QVERIFY(!gone);
            ++detaches;
        };
        listener.OnEvent(&source, 1);
        QCOMPARE(events, 1);
        instance.reset();
        // The first event after the instance has died runs the detach action in place of the event
        // action. The next one runs neither, which leaves the counts at 1 and 1.
        listener.OnEvent(&source, 2);
        listener.OnEvent(&source, 3);
        QCOMPARE(events, 1);
        QCOMPARE(detaches, 1);
    }

    void weakListenerNeedsAnInstance()
    {
        // Null is refused at construction, so a listener without an instance cannot be confused
        // with one whose instance has died.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (WeakEventListener<QObject, QObject>(nullptr)));
    }
};

CORVANE_TEST_MAIN(TestCompositeStateTrigger)
#include "tst_CompositeStateTrigger.moc"
