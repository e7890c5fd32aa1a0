#include "tests/helpers/ContractTableTest.h"

#include <QTest>

namespace Corvane::Tests {

void ContractTableTest::initTestCase()
{
    useUtcAsLocalTime();
    m_rows = rows();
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
    QCOMPARE(c.rewrite(reversedMembers(json)), json);
}

const ContractCase& ContractTableTest::record(const QString& contract) const
{
    for (const ContractRow& row : m_rows) {
        if (row.contract == contract)
            return row.record;
    }
    qFatal("no contract row %s", qPrintable(contract));
}

} // namespace Corvane::Tests
