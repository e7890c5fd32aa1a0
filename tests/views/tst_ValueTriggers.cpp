/*
 * Drives the value triggers through their setters and reads IsActive() afterwards, with no markup
 * involved. The table-driven tests set up a fresh trigger per row and check its final state. The
 * others take a trigger through a sequence of changes, because they check what carries over: the
 * state kept when a conversion or a pattern fails, or the model that is watched after a
 * replacement. In the failing cases DiagnosticCapture counts the logged texts, which shows that
 * the failure was noticed.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "views/triggers/CompareStateTrigger.h"
#include "views/triggers/CompositeStateTrigger.h"
#include "views/triggers/EqualsStateTrigger.h"
#include "views/triggers/IsFalseStateTrigger.h"
#include "views/triggers/IsNullOrEmptyStateTrigger.h"
#include "views/triggers/IsTypePresentStateTrigger.h"
#include "views/triggers/NotEqualStateTrigger.h"
#include "views/triggers/RegexStateTrigger.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

using namespace Corvane::Views;
using Comparison = CompareStateTrigger::Comparison;
using Operator = CompositeStateTrigger::LogicalOperator;

class TestValueTriggers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compare_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("compareTo");
        QTest::addColumn<Comparison>("comparison");
        QTest::addColumn<bool>("active");
        // Equal and NotComparable do not exclude each other: for two absent values both hold,
        // while LessThan does not.
        QTest::newRow("both absent are equal") << QVariant() << QVariant() << Comparison::Equal << true;
        QTest::newRow("both absent are not comparable") << QVariant() << QVariant() << Comparison::NotComparable << true;
        QTest::newRow("both absent are not less") << QVariant() << QVariant() << Comparison::LessThan << false;
        QTest::newRow("one absent is not comparable") << QVariant(5) << QVariant() << Comparison::NotComparable << true;
        // As text "5" would sort after "10"; only the numeric comparison 5 < 10 makes this row
        // active.
        QTest::newRow("5 is less than the text 10") << QVariant(5) << QVariant(QStringLiteral("10")) << Comparison::LessThan << true;
        QTest::newRow("the text 10 converts to the number, not text order") << QVariant(50) << QVariant(QStringLiteral("10"))
                                                                           << Comparison::GreaterThan << true;
        // The composite trigger's operator enum serves here as a sample enum, to check that text
        // is matched with a member's name.
        QTest::newRow("a member equals its name") << QVariant::fromValue(Operator::Or) << QVariant(QStringLiteral("Or"))
                                                  << Comparison::Equal << true;
        // The mirrored case: the name is now the value and the member is what it is compared to.
        QTest::newRow("a name against a member") << QVariant(QStringLiteral("And")) << QVariant::fromValue(Operator::OnlyOne)
                                                 << Comparison::LessThan << true;
        QTest::newRow("invariant decimal point") << QVariant(2.5) << QVariant(QStringLiteral("2.5")) << Comparison::Equal << true;
        // Even one and the same object on both sides is not comparable here, whereas
        // EqualsStateTrigger takes that pair as equal.
        QTest::newRow("objects have no order") << QVariant::fromValue<QObject*>(this) << QVariant::fromValue<QObject*>(this)
                                               << Comparison::NotComparable << true;
    }
    void compare()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, compareTo);
        QFETCH(Comparison, comparison);
        QFETCH(bool, active);
        CompareStateTrigger trigger;
        trigger.SetComparison(comparison);
        // The trigger passes through a half-set state here, such as 5 against nothing; only the
        // state after the last setter is checked.
        trigger.SetValue(value);
        trigger.SetCompareTo(compareTo);
        // Both absent: nothing changed from the defaults, so evaluate through the comparison.
        if (!value.isValid() && !compareTo.isValid()) {
            // The detour makes the second call a real change even if the row asks for the default
            // comparison. It works because no row with both values absent asks for GreaterThan
            // itself; with such a row the second call would set what is already there.
            trigger.SetComparison(Comparison::GreaterThan);
            trigger.SetComparison(comparison);
        }
        QCOMPARE(trigger.IsActive(), active);
    }

    void failedConversionKeepsTheStateAndLogs()
    {
        // Created before the triggers so that it covers both of them. The count adds up over the
        // test: 1 after the first trigger, 2 after the second.
        Corvane::Tests::DiagnosticCapture capture;
        CompareStateTrigger trigger;
        trigger.SetValue(5);
        trigger.SetCompareTo(5);
        QVERIFY(trigger.IsActive());
        // "five" converts to no number, so the trigger has no new result and must stay on from 5
        // against 5.
        trigger.SetCompareTo(QStringLiteral("five"));
        QVERIFY(trigger.IsActive());
        // One text for the whole sequence: the half-set state after SetValue(5) must not add
        // another.
        QCOMPARE(capture.shortTexts().size(), 1);

        EqualsStateTrigger equals;
        equals.SetValue(QStringLiteral("abc"));
        equals.SetEqualTo(7);
        // The kept state is the initial, inactive one, which looks just like a plain "not equal".
        // The second logged text is what tells a failed conversion from a finished comparison.
        QVERIFY(!equals.IsActive());
        QCOMPARE(capture.shortTexts().size(), 2);
    }

    void equals_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("equalTo");
        QTest::addColumn<bool>("equal");
        QTest::newRow("a member and its name") << QVariant::fromValue(Operator::OnlyOne) << QVariant(QStringLiteral("OnlyOne")) << true;
        QTest::newRow("a name and its member") << QVariant(QStringLiteral("Or")) << QVariant::fromValue(Operator::Or) << true;
        // Relies on Or having the number 1 in the enum; reordering its members would break this
        // row.
        QTest::newRow("a member and its number") << QVariant::fromValue(Operator::Or) << QVariant(1) << true;
        QTest::newRow("a number that is no member") << QVariant(9) << QVariant::fromValue(Operator::Or) << false;
        QTest::newRow("text and number") << QVariant(QStringLiteral("42")) << QVariant(42) << true;
        QTest::newRow("Boolean text in any case") << QVariant(QStringLiteral("TRUE")) << QVariant(true) << true;
        // An absent value differs from a present one, so here the not-equal trigger is the active
        // one.
        QTest::newRow("one absent") << QVariant() << QVariant(1) << false;
        QTest::newRow("the same object") << QVariant::fromValue<QObject*>(this) << QVariant::fromValue<QObject*>(this) << true;
    }
    void equals()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, equalTo);
        QFETCH(bool, equal);
        EqualsStateTrigger equals;
        equals.SetValue(value);
        equals.SetEqualTo(equalTo);
        // The opposite trigger gets the same pair, so every row also checks that exactly one of
        // the two is active.
        NotEqualStateTrigger notEqual;
        notEqual.SetValue(value);
        notEqual.SetNotEqualTo(equalTo);
        QCOMPARE(equals.IsActive(), equal);
        QCOMPARE(notEqual.IsActive(), !equal);
    }

    void isNullOrEmpty_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("active");
        QTest::newRow("empty text") << QVariant(QString(u""_qs)) << true;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << false;
        QTest::newRow("empty list") << QVariant(QVariantList{}) << true;
        QTest::newRow("a list with an item") << QVariant(QVariantList{1}) << false;
        // Zero is a value, neither null nor empty, so it must not activate the trigger.
        QTest::newRow("a number") << QVariant(0) << false;
        // The variant itself is valid here; only the pointer inside it is null, so checking the
        // variant alone would not be enough.
        QTest::newRow("a null object") << QVariant::fromValue<QObject*>(nullptr) << true;
    }
    void isNullOrEmpty()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, active);
        IsNullOrEmptyStateTrigger trigger;
        trigger.SetValue(value);
        QCOMPARE(trigger.IsActive(), active);
    }

    void isNullOrEmptyFollowsOnlyTheCurrentModel()
    {
        QStandardItemModel first;
        QStandardItemModel second;
        IsNullOrEmptyStateTrigger trigger;
        trigger.SetValue(QVariant::fromValue<QObject*>(&first));
        QVERIFY(trigger.IsActive());
        // No setter is called: the trigger has to learn of the new row from the model's own
        // signals. The model takes ownership of the item.
        first.appendRow(new QStandardItem(QStringLiteral("a")));
        QVERIFY(!trigger.IsActive());
        trigger.SetValue(QVariant::fromValue<QObject*>(&second));
        QVERIFY(trigger.IsActive());
        // The previous model is no longer watched.
        first.removeRow(0);
        // The first model goes from one row to none and back to one while the trigger holds the
        // empty second one. A connection left over from the first would turn the trigger off here.
        first.appendRow(new QStandardItem(QStringLiteral("b")));
        QVERIFY(trigger.IsActive());
        second.appendRow(new QStandardItem(QStringLiteral("c")));
        QVERIFY(!trigger.IsActive());
        // clear() resets the model instead of announcing removed rows, so the trigger has to
        // follow resets as well as row changes.
        second.clear();
        QVERIFY(trigger.IsActive());
    }

    // The inner block destroys the trigger while the model lives on, so the row appended
    // afterwards sends its signals with the trigger gone. Nothing is compared: the test passes if
    // that append runs through.
    void isNullOrEmptyOutlivedByItsModel()
    {
        QStandardItemModel model;
        {
            IsNullOrEmptyStateTrigger trigger;
            trigger.SetValue(QVariant::fromValue<QObject*>(&model));
        }
        model.appendRow(new QStandardItem(QStringLiteral("a")));
    }

    void isFalse()
    {
        IsFalseStateTrigger trigger;
        // With no value set the trigger is inactive: an absent value does not count as false.
        QVERIFY(!trigger.IsActive());
        trigger.SetValue(true);
        QVERIFY(!trigger.IsActive());
        trigger.SetValue(false);
        QVERIFY(trigger.IsActive());
    }

    void isTypePresent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("active");
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
        QTest::newRow("a known type") << QStringLiteral("QString") << true;
        QTest::newRow("an unknown type") << QStringLiteral("NoSuchTypeHere") << false;
    }
    void isTypePresent()
    {
        QFETCH(QString, name);
        QFETCH(bool, active);
        IsTypePresentStateTrigger trigger;
        // A known type first turns the trigger on, so the inactive rows check a change from on to
        // off and not merely the initial state. In the "QString" row the second call repeats the
        // name and the trigger must stay on.
        trigger.SetTypeName(QStringLiteral("QString"));
        trigger.SetTypeName(name);
        QCOMPARE(trigger.IsActive(), active);
    }

    void regex_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("active");
        QTest::newRow("matches anywhere") << QStringLiteral("live radio show") << QStringLiteral("radio") << 0 << true;
        // The text begins with "live", so the anchor rules out the later "radio" that the
        // unanchored pattern of the row above finds.
        QTest::newRow("anchored only when written so") << QStringLiteral("live radio") << QStringLiteral("^radio") << 0 << false;
        QTest::newRow("case counts by default") << QStringLiteral("Radio") << QStringLiteral("radio") << 0 << false;
        QTest::newRow("options apply") << QStringLiteral("Radio") << QStringLiteral("radio")
                                       << int(QRegularExpression::CaseInsensitiveOption) << true;
        QTest::newRow("no value") << QString() << QStringLiteral("x") << 0 << false;
    }
    void regex()
    {
        QFETCH(QString, value);
        QFETCH(QString, expression);
        QFETCH(int, options);
        QFETCH(bool, active);
        RegexStateTrigger trigger;
        // The value goes in last, so the final setter is the first moment when options, expression
        // and value are all present.
        trigger.SetOptions(options);
        trigger.SetExpression(expression);
        trigger.SetValue(value);
        QCOMPARE(trigger.IsActive(), active);
    }

    void invalidExpressionKeepsTheState()
    {
        Corvane::Tests::DiagnosticCapture capture;
        RegexStateTrigger trigger;
        // The value stays "abc" throughout, so whatever happens next comes from the expression
        // alone.
        trigger.SetValue(QStringLiteral("abc"));
        trigger.SetExpression(QStringLiteral("b"));
        QVERIFY(trigger.IsActive());
        // The unclosed group makes the pattern invalid. The trigger must keep the state that "b"
        // gave it and log one text, not fall back to inactive.
        trigger.SetExpression(QStringLiteral("(b"));
        QVERIFY(trigger.IsActive());
        QCOMPARE(capture.shortTexts().size(), 1);
    }
};

CORVANE_TEST_MAIN(TestValueTriggers)
#include "tst_ValueTriggers.moc"
