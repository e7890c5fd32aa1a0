/*
 * Compares the JSON that contract records write with texts kept in a fixture file, byte for byte.
 * The initTestCase step pairs each row with its case in the fixture, and the data functions then
 * put a contract name and its expected bytes into the test table. The tests use that name to find
 * the record again in the same rows. A small scanner finds where keys and values start and end but
 * decodes nothing, so the expected texts stay as they were written.
 */
#include "tests/helpers/ContractTableTest.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <optional>
#include <utility>

namespace Corvane::Tests {

namespace {

using Members = QList<std::pair<QString, QByteArray>>;

// May leave at equal to the size, so callers check the bound before they read text[at].
void skipSpace(const QByteArray& text, qsizetype& at)
{
    while (at < text.size() && QByteArrayView(" \t\r\n").contains(text[at]))
        ++at;
}

// Expects at on the opening quote and leaves it one past the closing quote; false when the text
// ends first.
bool skipString(const QByteArray& text, qsizetype& at)
{
    for (++at; at < text.size(); ++at) {
        // A backslash takes the next character with it, so the quote in "a\"b" does not end the
        // string.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// Leaves at just past one value. A number or word runs up to the next delimiter and is not
// converted, so 1.50 keeps its last zero.
bool skipValue(const QByteArray& text, qsizetype& at)
{
    if (at >= text.size())
        return false;
    if (text[at] == '"')
        return skipString(text, at);
    if (text[at] != '{' && text[at] != '[') {
        while (at < text.size() && !QByteArrayView(",}] \t\r\n").contains(text[at]))
            ++at;
        return true;
    }
    // One count serves both kinds of bracket: for {"a":[1]} it goes 1, 2, 1, 0 and the scan stops
    // at the last brace.
    int depth = 0;
    while (at < text.size()) {
        const char c = text[at];
        // Strings are passed over whole, or a bracket inside a text would change the depth.
        if (c == '"') {
            if (!skipString(text, at))
                return false;
            continue;
        }
        ++at;
        if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return true;
    }
    return false;
}

// The members of one JSON object with their values as written, byte for byte: a
// parse and rewrite would lose what the goldens pin down ("\/", escapes, order).
std::optional<Members> rawMembers(const QByteArray& text)
{
    Members members;
    qsizetype at = 0;
    skipSpace(text, at);
    if (at >= text.size() || text[at++] != '{')
        return std::nullopt;
    for (;;) {
        skipSpace(text, at);
        // An empty object ends here. After a comma the list is no longer empty, so {"a":1,} is
        // refused.
        if (at < text.size() && text[at] == '}' && members.isEmpty())
            return members;
        const qsizetype keyStart = at + 1;
        if (at >= text.size() || text[at] != '"' || !skipString(text, at))
            return std::nullopt;
        // Here at is one past the closing quote: for "ab" at position 0, keyStart is 1 and at is
        // 4, which gives length 2.
        const QByteArray key = text.mid(keyStart, at - 1 - keyStart);
        skipSpace(text, at);
        if (key.contains('\\') || at >= text.size() || text[at++] != ':')
            return std::nullopt;
        skipSpace(text, at);
        const qsizetype valueStart = at;
        if (!skipValue(text, at))
            return std::nullopt;
        members.append({QString::fromUtf8(key), text.mid(valueStart, at - valueStart)});
        skipSpace(text, at);
        if (at < text.size() && text[at] == ',') {
            ++at;
            continue;
        }
        // Text after the closing brace is not looked at, such as a last line break in the file.
        if (at < text.size() && text[at] == '}')
            return members;
        return std::nullopt;
    }
}

QString fixturesDir()
{
    const QString fromEnvironment = qEnvironmentVariable("CORVANE_FIXTURES");
    return fromEnvironment.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/tests/fixtures") : fromEnvironment;
}

} // namespace

// Qt Test runs this before any data function, which is why those can rely on filled rows.
void ContractTableTest::initTestCase()
{
    useUtcAsLocalTime();
    m_rows = rows();

    QFile file(fixturesDir() + QStringLiteral("/contracts/") + fixture() + QStringLiteral(".json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const std::optional<Members> cases = rawMembers(file.readAll());
    QVERIFY2(cases, qPrintable(file.fileName() + QStringLiteral(": not an object of cases")));
    QStringList listed;
    for (ContractRow& row : m_rows) {
        listed << row.contract;
        QVERIFY2(row.golden.isEmpty() && row.roundTrip.isEmpty(),
                 qPrintable(row.contract + QStringLiteral(": texts belong in the fixture")));
        const auto found = std::find_if(cases->begin(), cases->end(),
                                        [&](const auto& entry) { return entry.first == row.contract; });
        QVERIFY2(found != cases->end(), qPrintable(row.contract + QStringLiteral(": no case in ") + file.fileName()));
        // The value found is itself an object as written, so the same scanner splits it.
        const std::optional<Members> texts = rawMembers(found->second);
        QVERIFY2(texts && texts->size() == 2 && texts->at(0).first == QStringLiteral("golden")
                     && texts->at(1).first == QStringLiteral("roundTrip"),
                 qPrintable(row.contract + QStringLiteral(": a case is {\"golden\": ..., \"roundTrip\": ...}")));
        row.golden = texts->at(0).second;
        row.roundTrip = texts->at(1).second;
    }
    // A case without a row would be a golden that nothing checks.
    for (const auto& entry : *cases)
        QVERIFY2(listed.count(entry.first) == 1, qPrintable(entry.first + QStringLiteral(": one row per case")));
}

void ContractTableTest::golden_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QByteArray>("json");
    for (const ContractRow& row : m_rows)
        QTest::newRow(qPrintable(row.contract)) << row.contract << row.golden;
}

void ContractTableTest::golden()
{
    QFETCH(QString, contract);
    QFETCH(QByteArray, json);
    const ContractCase& c = record(contract);
    QCOMPARE(c.writeFresh(), json);
    QCOMPARE(c.rewrite("{}"), json);
}

void ContractTableTest::roundTrip_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QByteArray>("json");
    for (const ContractRow& row : m_rows)
        QTest::newRow(qPrintable(row.contract)) << row.contract << row.roundTrip;
}

void ContractTableTest::roundTrip()
{
    QFETCH(QString, contract);
    QFETCH(QByteArray, json);
    const ContractCase& c = record(contract);
    QCOMPARE(c.rewrite(json), json);
    // The expected text is not reversed: members are written in the record's order, whatever order
    // they were read in.
    QCOMPARE(c.rewrite(reversedMembers(json)), json);
}

// The reference points into m_rows, so the rows must not change while a test holds it.
const ContractCase& ContractTableTest::record(const QString& contract) const
{
    for (const ContractRow& row : m_rows) {
        if (row.contract == contract)
            return row.record;
    }
    qFatal("no contract row %s", qPrintable(contract));
}

} // namespace Corvane::Tests
