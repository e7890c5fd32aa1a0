/*
 * Pins down how JSON text is read, cut into parts and written back: the compact form, the escapes,
 * the way numbers are held and printed, and which inputs give a default, an empty text or an
 * exception. Most tests are tables of input and exact output, run through the JsonHelper
 * functions; those on number kinds and negative zero go through JsonObject to see the parsed value
 * itself. Malformed text and text whose top level is an array give an empty result rather than an
 * error. Only a TYPES member that is present but unusable makes the dictionary reader throw.
 */
#include "common/json/JsonConversionError.h"
#include "common/json/JsonHelper.h"
#include "tests/helpers/TestMain.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

#include <cmath>

using Corvane::Common::JsonConversionError;
using Corvane::Common::JsonHelper;
using Corvane::Common::JsonObject;
using Corvane::Types::Json::ErrorCode;

namespace {

// Wraps the given number of nested arrays in an object, so the text is one level deeper than the
// argument: nested(2) is {"data":[[]]}.
QString nested(int depth) { return QStringLiteral("{\"data\":") + QString(depth, u'[') + QString(depth, u']') + u'}'; }

// "k=v" pairs in key order, or "none" for no dictionary.
QString flatten(const std::optional<QHash<QString, QString>>& dictionary)
{
    // Tells a missing dictionary from an empty one, which would give an empty text.
    if (!dictionary)
        return QStringLiteral("none");
    QStringList pairs;
    for (auto it = dictionary->cbegin(); it != dictionary->cend(); ++it)
        pairs << it.key() + u'=' + it.value();
    // QHash has no fixed order, so the pairs are sorted to make the text comparable.
    pairs.sort();
    return pairs.join(u';');
}

} // namespace

// Test data travels through QVariant, which needs the enum as a meta-type for
// addColumn<ErrorCode>() and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ErrorCode)

class TestJsonHelper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getPartFromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("expected");
        // Blanks between tokens go, but members keep the order of the text: "z" stays before "a".
        QTest::newRow("object, compact, in text order")
            << QStringLiteral(" { \"data\" : { \"z\" : 1 ,\n \"a\" : [ true , null, { } ] } } ")
            << QStringLiteral("data") << QStringLiteral("{\"z\":1,\"a\":[true,null,{}]}");
        QTest::newRow("text keeps quotes, contract escapes")
            << QStringLiteral("{\"data\":\"a/b\\u2028\\\"\\u00e9\\n\"}") << QStringLiteral("data")
            << QStringLiteral("\"a\\/b\\u2028\\\"\u00e9\\n\"");
        // Half of a surrogate pair is no valid character, yet it survives as its escape instead of
        // being replaced or rejected.
        QTest::newRow("lone surrogate kept")
            << QStringLiteral("{\"data\":\"\\ud800x\"}") << QStringLiteral("data") << QStringLiteral("\"\\ud800x\"");
        QTest::newRow("whole number") << QStringLiteral("{\"data\":12}") << QStringLiteral("data")
                                      << QStringLiteral("12");
        // This is 2^53 + 1, the first whole number a double cannot hold; passing through one would
        // turn the final 3 into a 2.
        QTest::newRow("64-bit stays exact") << QStringLiteral("{\"data\":9007199254740993}") << QStringLiteral("data")
                                            << QStringLiteral("9007199254740993");
        QTest::newRow("fraction") << QStringLiteral("{\"data\":-12.50}") << QStringLiteral("data")
                                  << QStringLiteral("-12.5");
        QTest::newRow("exponent") << QStringLiteral("{\"data\":1E2}") << QStringLiteral("data")
                                  << QStringLiteral("100");
        QTest::newRow("false") << QStringLiteral("{\"data\":false}") << QStringLiteral("data")
                               << QStringLiteral("false");
        // Of several members with one name the last wins. DeletePartFromJson, in contrast, removes
        // them all.
        QTest::newRow("repeated name: last")
            << QStringLiteral("{\"data\":1,\"data\":2}") << QStringLiteral("data") << QStringLiteral("2");
        QTest::newRow("name is case-sensitive")
            << QStringLiteral("{\"Data\":1}") << QStringLiteral("data") << QString();
        QTest::newRow("missing") << QStringLiteral("{\"x\":1}") << QStringLiteral("data") << QString();
        QTest::newRow("array text") << QStringLiteral("[{\"data\":1}]") << QStringLiteral("data") << QString();
        QTest::newRow("{ ... ]") << QStringLiteral("{\"data\":1]") << QStringLiteral("data") << QString();
        QTest::newRow("malformed") << QStringLiteral("{\"data\":}") << QStringLiteral("data") << QString();
        QTest::newRow("empty text") << QStringLiteral("") << QStringLiteral("data") << QString();
        // With the object around them, 501 levels are accepted and the 601 of the next row are
        // not. A text that is too deep gives an empty result, like a malformed one.
        QTest::newRow("within depth limit")
            << nested(500) << QStringLiteral("data") << QString(500, u'[') + QString(500, u']');
        QTest::newRow("beyond depth limit") << nested(600) << QStringLiteral("data") << QString();
        // The largest double is about 1.8e308, so this literal has no finite value, and the result
        // is empty rather than an infinity.
        QTest::newRow("number beyond double")
            << QStringLiteral("{\"data\":1e400}") << QStringLiteral("data") << QString();
        QTest::newRow("negative zero") << QStringLiteral("{\"data\":-0.0}") << QStringLiteral("data")
                                       << QStringLiteral("-0");
        QTest::newRow("negative zero, exponent")
            << QStringLiteral("{\"data\":-0e3}") << QStringLiteral("data") << QStringLiteral("-0");
        // Even the integer literal keeps its sign, although an integer type has no negative zero;
        // the value must therefore be held as a double.
        QTest::newRow("negative zero, integer literal")
            << QStringLiteral("{\"data\":-0}") << QStringLiteral("data") << QStringLiteral("-0");
        QTest::newRow("zero as fraction")
            << QStringLiteral("{\"data\":0.000}") << QStringLiteral("data") << QStringLiteral("0");
        QTest::newRow("whole with exponent, large")
            << QStringLiteral("{\"data\":1e18}") << QStringLiteral("data") << QStringLiteral("1000000000000000000");
        QTest::newRow("whole as fraction, large") << QStringLiteral("{\"data\":-9007199254740992.0}")
                                                  << QStringLiteral("data") << QStringLiteral("-9007199254740992");
        // 1e19 is above the signed 64-bit maximum of about 9.22e18 but below the unsigned one of
        // about 1.84e19, so it can still be written digit by digit. 2e19 in the next row fits
        // neither and is written with an exponent.
        QTest::newRow("whole beyond 64-bit signed")
            << QStringLiteral("{\"data\":1e19}") << QStringLiteral("data") << QStringLiteral("10000000000000000000");
        QTest::newRow("whole beyond 64 bits")
            << QStringLiteral("{\"data\":2E19}") << QStringLiteral("data") << QStringLiteral("2e+19");
        QTest::newRow("small fraction") << QStringLiteral("{\"data\":0.000000125}") << QStringLiteral("data")
                                        << QStringLiteral("1.25e-07");
    }

    void getPartFromJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, part);
        QFETCH(QString, expected);
        const QString got = JsonHelper::GetPartFromJson(json, part);
        // Empty means "no such part" here and must not be null. QCOMPARE would not notice the
        // difference, since it treats the two as equal.
        QVERIFY(!got.isNull());
        QCOMPARE(got, expected);
        // What was written reads back to the same value: a second round changes nothing.
        if (!expected.isEmpty())
            QCOMPARE(
                JsonHelper::GetPartFromJson(QStringLiteral("{\"data\":") + expected + u'}', QStringLiteral("data")),
                expected);
    }

    // Whole numbers that fit are integers whatever their literal, so that 1000, 1e3 and
    // 1000.0 are one value to every caller.
    void numbersAreHeldByValue_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("kind");
        QTest::newRow("integer") << "1000"
                                 << "int64";
        QTest::newRow("exponent") << "1e3"
                                  << "int64";
        QTest::newRow("fraction") << "1000.0"
                                  << "int64";
        QTest::newRow("negative exponent") << "-25E-1"
                                           << "double";
        // Exactly -2^63, the lowest signed value; the next row reaches the same number through a
        // fraction.
        QTest::newRow("lowest 64-bit") << "-9223372036854775808"
                                       << "int64";
        QTest::newRow("lowest 64-bit as fraction") << "-9223372036854775808.0"
                                                   << "int64";
        // 2^63 is one more than the signed type can hold, so the unsigned type takes over. At
        // 2^64, two rows below, that one is exceeded too and the number becomes a double.
        QTest::newRow("beyond 64-bit signed") << "9223372036854775808"
                                              << "uint64";
        QTest::newRow("beyond 64-bit signed, exponent") << "9.3e18"
                                                        << "uint64";
        QTest::newRow("beyond 64 bits") << "18446744073709551616"
                                        << "double";
        // There is no wider type for negative whole numbers, so below -2^63 only a double is left.
        QTest::newRow("below 64-bit signed") << "-1e19"
                                             << "double";
        QTest::newRow("negative zero") << "-0.0"
                                       << "double";
        QTest::newRow("negative zero integer") << "-0"
                                               << "double";
        // Zero without a sign is an ordinary integer, whatever its exponent.
        QTest::newRow("zero") << "0e5"
                              << "int64";
    }

    void numbersAreHeldByValue()
    {
        QFETCH(QString, literal);
        QFETCH(QString, kind);
        const auto object = JsonObject::tryParse(QStringLiteral("{\"n\":") + literal + u'}');
        QVERIFY(object);
        const rapidjson::Value* number = object->find(QStringLiteral("n"));
        QVERIFY(number);
        // The order of the questions matters: rapidjson answers yes to both IsInt64() and
        // IsUint64() for a number such as 1000. Asking for the signed type first leaves "uint64"
        // to numbers that fit the unsigned type alone.
        const QString held = number->IsInt64() ? QStringLiteral("int64")
            : number->IsUint64()               ? QStringLiteral("uint64")
            : number->IsDouble()               ? QStringLiteral("double")
                                               : QStringLiteral("other");
        QCOMPARE(held, kind);
    }

    // Repeated reading and writing keeps the sign of negative zero and settles at once.
    void negativeZeroIsStable()
    {
        // Mixes two spellings of negative zero with a positive one, to see that the sign is kept
        // where it was given and not added elsewhere.
        QString text = QStringLiteral("{\"a\":-0.0,\"b\":[-0e3,0.0]}");
        QStringList rounds;
        for (int i = 0; i < 4; ++i) {
            const auto object = JsonObject::tryParse(text);
            QVERIFY(object);
            text = object->stringify();
            rounds << text;
        }
        // Four equal entries mean that the first round already gave the final text and the next
        // three changed nothing.
        QCOMPARE(rounds, QStringList(4, QStringLiteral("{\"a\":-0,\"b\":[-0,0]}")));
        const auto object = JsonObject::tryParse(text);
        // Compared with ==, -0.0 equals 0.0, so the sign has to be read with signbit().
        QVERIFY(std::signbit(object->find(QStringLiteral("a"))->GetDouble()));
        // The default of 7 must not appear, as the member exists.
        QCOMPARE(JsonHelper::GetNamedNumberValueFromJson(*object, QStringLiteral("a"), 7), QStringLiteral("-0"));
    }

    void getNamedNumberValueFromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QStringLiteral("{\"n\":12}") << 0 << QStringLiteral("12");
        QTest::newRow("whole as fraction") << QStringLiteral("{\"n\":12.0}") << 0 << QStringLiteral("12");
        QTest::newRow("fraction, point") << QStringLiteral("{\"n\":12.5}") << 0 << QStringLiteral("12.5");
        QTest::newRow("negative") << QStringLiteral("{\"n\":-0.25}") << 0 << QStringLiteral("-0.25");
        // The default stands in only for a member that is missing. One that is present but not a
        // number, as in the next two rows, gives an empty text instead.
        QTest::newRow("missing gives the default") << QStringLiteral("{\"m\":1}") << 7 << QStringLiteral("7");
        QTest::newRow("text") << QStringLiteral("{\"n\":\"12\"}") << 7 << QString();
        QTest::newRow("null") << QStringLiteral("{\"n\":null}") << 7 << QString();
    }

    // Callers parse the text back; a decimal comma of the user's locale would break them.
    void getNamedNumberValueFromJson()
    {
        QFETCH(QString, json);
        QFETCH(int, number);
        QFETCH(QString, expected);
        // A default-constructed QLocale is the current default, kept here to be put back later.
        const QLocale previous;
        // German writes 12.5 as "12,5", so a conversion that followed the locale would fail the
        // rows with fractions.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto object = JsonObject::tryParse(json);
        QVERIFY(object);
        const QString got = JsonHelper::GetNamedNumberValueFromJson(*object, QStringLiteral("n"), number);
        // Restored before the result is checked, because a failed check returns from the function
        // at once and the other tests would then run with the German locale.
        QLocale::setDefault(previous);
        QVERIFY(!got.isNull());
        QCOMPARE(got, expected);
    }

    void deletePartFromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("expected");
        // The remaining members keep their order, and the text is written anew, so blanks vanish
        // and the slash gets its escape.
        QTest::newRow("removed, order kept")
            << QStringLiteral("{\"c\":1, \"Status\":{\"a\":[]}, \"b\":\"/\", \"a\":0}") << QStringLiteral("Status")
            << QStringLiteral("{\"c\":1,\"b\":\"\\/\",\"a\":0}");
        QTest::newRow("every repeat removed")
            << QStringLiteral("{\"s\":1,\"t\":2,\"s\":3}") << QStringLiteral("s") << QStringLiteral("{\"t\":2}");
        // The name does occur in the text, though not as a member, so nothing is removed and the
        // whole object comes back. Where it occurs nowhere, as two rows below, the result is
        // empty, so callers cannot take an empty text as proof of an error.
        QTest::newRow("only as a value") << QStringLiteral("{\"a\":\"Status\"}") << QStringLiteral("Status")
                                         << QStringLiteral("{\"a\":\"Status\"}");
        // Only members of the top level are removed.
        QTest::newRow("nested member stays") << QStringLiteral("{\"a\":{\"Status\":1}}") << QStringLiteral("Status")
                                             << QStringLiteral("{\"a\":{\"Status\":1}}");
        QTest::newRow("name nowhere in the text")
            << QStringLiteral("{\"a\":1}") << QStringLiteral("Status") << QString();
        QTest::newRow("array text") << QStringLiteral("[\"Status\"]") << QStringLiteral("Status") << QString();
        QTest::newRow("malformed") << QStringLiteral("{\"Status\":") << QStringLiteral("Status") << QString();
    }

    void deletePartFromJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, part);
        QFETCH(QString, expected);
        const QString got = JsonHelper::DeletePartFromJson(json, part);
        QVERIFY(!got.isNull());
        QCOMPARE(got, expected);
    }

    void getDictionaryFromJson_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        // The dictionary is turned round: the JSON value becomes the key and the member name its
        // value, so {"a":"b"} is found under "b".
        QTest::newRow("value to name") << QStringLiteral("{\"x\":1,\"TYPES\":{\"a\":\"b\",\"c\":\"d\"}}")
                                       << QStringLiteral("b=a;d=c");
        // Colons, commas, braces and quotes inside the texts must not be taken for structure,
        // which splitting the raw text would do.
        QTest::newRow("separators inside names and values")
            << QStringLiteral("{\"TYPES\":{\"a:b\":\"{c,d}\",\"e\\\"\":\"f\"}}") << QStringLiteral("f=e\";{c,d}=a:b");
        // A number used as a value becomes a key by its text.
        QTest::newRow("number value") << QStringLiteral("{\"TYPES\":{\"a\":1}}") << QStringLiteral("1=a");
        // The member name is matched with case, so "types" counts as missing and gives no
        // dictionary, without an exception.
        QTest::newRow("no TYPES") << QStringLiteral("{\"types\":{\"a\":\"b\"}}") << QStringLiteral("none");
        QTest::newRow("array text") << QStringLiteral("[{\"TYPES\":{\"a\":\"b\"}}]") << QStringLiteral("none");
        QTest::newRow("malformed") << QStringLiteral("{\"TYPES\":{\"a\":\"b\"}") << QStringLiteral("none");
    }

    void getDictionaryFromJson()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(flatten(JsonHelper::GetDictionaryFromJson(json)), expected);
    }

    void getDictionaryFromJsonErrorsReachTheCaller_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<ErrorCode>("code");
        // A missing TYPES is no error, as the table above shows, but an empty one is.
        QTest::newRow("empty TYPES") << QStringLiteral("{\"TYPES\":{}}") << ErrorCode::WrongKind;
        QTest::newRow("TYPES a text") << QStringLiteral("{\"TYPES\":\"a:b\"}") << ErrorCode::WrongKind;
        QTest::newRow("TYPES null") << QStringLiteral("{\"TYPES\":null}") << ErrorCode::WrongKind;
        QTest::newRow("object value") << QStringLiteral("{\"TYPES\":{\"a\":{\"b\":\"c\"}}}") << ErrorCode::WrongKind;
        // Because values become keys, "a" and "b" would both claim the key "x". This is reported
        // instead of letting one replace the other.
        QTest::newRow("shared value") << QStringLiteral("{\"TYPES\":{\"a\":\"x\",\"b\":\"x\"}}")
                                      << ErrorCode::DuplicateMember;
    }

    void getDictionaryFromJsonErrorsReachTheCaller()
    {
        QFETCH(QString, json);
        QFETCH(ErrorCode, code);
        try {
            JsonHelper::GetDictionaryFromJson(json);
            // Reached only if nothing was thrown; without it a call that wrongly succeeds would
            // pass the test.
            QFAIL("no error");
        } catch (const JsonConversionError& error) {
            QCOMPARE(error.error().code(), code);
            // The error names TYPES even when the trouble lies in a member inside it, as with the
            // object under "a".
            QCOMPARE(error.error().member(), QStringLiteral("TYPES"));
        }
    }
};

CORVANE_TEST_MAIN(TestJsonHelper)
#include "tst_JsonHelper.moc"
