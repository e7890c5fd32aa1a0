/*
 * Checks which inputs FromUnitToVisibilityConverter turns into Visible and which into Collapsed.
 * Each data row carries plain integers for the input kind, the unit's type and media type, the
 * needed media type and the expected result; the test function rebuilds the enums and the input
 * from them and compares one conversion. The rows expect only an episode whose media type equals
 * the needed one to show.
 */
#include "tests/helpers/TestMain.h"
#include "viewmodel/playback/ViewUnit.h"
#include "views/converters/FromUnitToVisibilityConverter.h"
#include "views/converters/Visibility.h"

#include <QTest>

using namespace Corvane;
using Common::MediaType;
using Common::UnitType;
using Views::FromUnitToVisibilityConverter;
using Views::Visibility::Value;

class TestUnitConverters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with unitToVisibility() by the _data suffix and runs that once per row;
    // the QFETCH names there must match the column names here.
    void unitToVisibility_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("unitType");
        QTest::addColumn<int>("mediaType");
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("shown");
        // The order matters: the test function compares the stored number with 0, 1 and 2 and
        // takes anything else as the number input.
        enum Input { Unit, Nothing, OtherObject, Number };
        QTest::newRow("a video episode where video is needed shows")
            << int(Unit) << int(UnitType::EPISODE) << int(MediaType::VIDEO) << int(MediaType::VIDEO) << int(Value::Visible);
        QTest::newRow("an audio episode where video is needed collapses")
            << int(Unit) << int(UnitType::EPISODE) << int(MediaType::AUDIO) << int(MediaType::VIDEO)
            << int(Value::Collapsed);
        QTest::newRow("an audio episode where audio is needed shows")
            << int(Unit) << int(UnitType::EPISODE) << int(MediaType::AUDIO) << int(MediaType::AUDIO) << int(Value::Visible);
        QTest::newRow("a video local file is no episode")
            << int(Unit) << int(UnitType::LOCAL) << int(MediaType::VIDEO) << int(MediaType::VIDEO) << int(Value::Collapsed);
        // The two zeros only fill the unit columns: a unit is still built from them, but it is not
        // the value converted.
        QTest::newRow("no value collapses") << int(Nothing) << 0 << 0 << int(MediaType::VIDEO) << int(Value::Collapsed);
        QTest::newRow("another object collapses")
            << int(OtherObject) << 0 << 0 << int(MediaType::VIDEO) << int(Value::Collapsed);
        QTest::newRow("a number collapses") << int(Number) << 0 << 0 << int(MediaType::UNKNOWN) << int(Value::Collapsed);
    }

    void unitToVisibility()
    {
        QFETCH(int, input);
        QFETCH(int, unitType);
        QFETCH(int, mediaType);
        QFETCH(int, needed);
        QFETCH(int, shown);
        ViewModel::Playback::ViewUnit unit;
        unit.SetUnitType(UnitType(unitType));
        unit.SetMediaContentType(MediaType(mediaType));
        QObject other;
        // Both objects travel as plain QObject pointers, so the converter itself has to tell a
        // ViewUnit from another class.
        const QVariant value = input == 0   ? QVariant::fromValue(static_cast<QObject*>(&unit))
                               : input == 1 ? QVariant()
                               : input == 2 ? QVariant::fromValue(&other)
                                            : QVariant(0);
        FromUnitToVisibilityConverter converter;
        converter.SetNeededMediaType(MediaType(needed));
        QCOMPARE(converter.convert(value), QVariant::fromValue(Value(shown)));
    }
};

CORVANE_TEST_MAIN(TestUnitConverters)
#include "tst_UnitConverters.moc"
