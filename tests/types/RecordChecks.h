#pragma once

#include "tests/types/JsonMembers.h"
#include "types/json/Serializer.h"

#include <QTest>

namespace Corvane::Tests {

// Writes a record, reads the text back in wire order and in reverse member order, and
// checks that both give the same text again.
template <typename T> void checkRoundTrip(const T& record)
{
    using namespace Corvane::Types::Json;
    const auto written = serialize(record);
    QVERIFY(written.ok());
    const auto read = deserialize<T>(QByteArrayView(written.value()));
    QVERIFY2(read.ok(), read.ok() ? "" : qPrintable(read.error().message()));
    QCOMPARE(serialize(read.value()).value(), written.value());

    const QByteArray reversed = reversedMembers(written.value());
    QVERIFY(!reversed.isEmpty());
    QVERIFY(reversed != written.value());
    const auto readReversed = deserialize<T>(QByteArrayView(reversed));
    QVERIFY2(readReversed.ok(), readReversed.ok() ? "" : qPrintable(readReversed.error().message()));
    QCOMPARE(serialize(readReversed.value()).value(), written.value());
}

} // namespace Corvane::Tests
