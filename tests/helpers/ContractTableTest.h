#pragma once

#include "tests/types/ContractTesting.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace Corvane::Tests {

// One contract of a namespace's table: its default text and a text with every
// member off its default. The texts come from the namespace's fixture file.
struct ContractRow {
    QString contract;
    ContractCase record;
    QByteArray golden;
    QByteArray roundTrip;
};

// The golden and round-trip tables that every namespace of records runs; a test
// derives from it, names its fixture and lists its contracts.
class ContractTableTest : public QObject {
    Q_OBJECT

protected:
    virtual QList<ContractRow> rows() const = 0;
    // tests/fixtures/contracts/<fixture>.json: per contract, "golden" and "roundTrip".
    virtual QString fixture() const = 0;

private Q_SLOTS:
    void initTestCase();

    // A default-constructed record, and one read from {}, write byte for byte this.
    void golden_data();
    void golden();

    // Every member off its default and each value distinct, so a member read into or
    // written from the wrong field shows; the reversed text reads to the same record.
    void roundTrip_data();
    void roundTrip();

private:
    const ContractCase& record(const QString& contract) const;

    QList<ContractRow> m_rows;
};

} // namespace Corvane::Tests
