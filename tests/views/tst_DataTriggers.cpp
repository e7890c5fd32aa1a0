/*
 * Checks the triggers that compare a data value with a trigger value and are active when both are
 * equal. Each value can be set through a static accessor that takes an object, and in several
 * types also through a method on the trigger. A change of either value on the trigger itself leads
 * to a new comparison, while setting the value already held does not. The static accessors also
 * work on objects that are not triggers, where they only store and return values.
 */
#include "tests/helpers/TestMain.h"
#include "views/triggers/BooleanDataTrigger.h"
#include "views/triggers/DownloaderStateDataTrigger.h"
#include "views/triggers/IntegerDataTrigger.h"
#include "views/triggers/PlaybackStateDataTrigger.h"
#include "views/triggers/RecordingStateDataTrigger.h"
#include "views/triggers/StringDataTrigger.h"
#include "views/triggers/UnitTypeTrigger.h"

#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Common;

class TestDataTriggers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultsCauseNoEvaluation()
    {
        StringDataTrigger text;
        QCOMPARE(text.DataValue(), QStringLiteral("3"));
        // This is the value already held, so nothing changes, no comparison runs and the trigger
        // stays inactive.
        text.SetDataValue(QStringLiteral("3"));
        QVERIFY(!text.active());
        PlaybackStateDataTrigger playback;
        PlaybackStateDataTrigger::SetDataValue(&playback, ShadowPlayerState::STOPPED);
        QVERIFY(!playback.active());
        QObject plain;
        QCOMPARE(DownloaderStateDataTrigger::GetTriggerValue(&plain), ShadowDownloaderState::INACTIVE);
    }

    void stringsCompareExactly_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("active");
        QTest::newRow("equal texts") << QStringLiteral("playing") << QStringLiteral("playing") << true;
        QTest::newRow("letter case differs") << QStringLiteral("Playing") << QStringLiteral("playing") << false;
        QTest::newRow("two absent texts") << QString() << QString() << true;
        // QString's own equality calls a null and an empty text equal, so the trigger has to tell
        // them apart itself.
        QTest::newRow("absent and empty differ") << QString() << QStringLiteral("") << false;
    }
    void stringsCompareExactly()
    {
        QFETCH(QString, data);
        QFETCH(QString, trigger);
        QFETCH(bool, active);
        StringDataTrigger text;
        text.SetDataValue(data);
        text.SetTriggerValue(trigger);
        QCOMPARE(text.active(), active);
    }

    void stateTriggersFollowTheirValues()
    {
        RecordingStateDataTrigger recording;
        RecordingStateDataTrigger::SetTriggerValue(&recording, ShadowRecorderState::TAGGING);
        QVERIFY(!recording.active());
        RecordingStateDataTrigger::SetDataValue(&recording, ShadowRecorderState::TAGGING);
        QVERIFY(recording.active());
        // The method takes a plain integer where the static setter takes the enumeration; both
        // write the same value and both lead to a comparison.
        recording.SetDataValue(static_cast<int>(ShadowRecorderState::STOPPED));
        QVERIFY(!recording.active());

        UnitTypeTrigger unit;
        // The number 2 matches EPISODE below, so a trigger value given as an integer is compared
        // by the enumeration's numeric value.
        unit.SetTriggerValue(2);
        UnitTypeTrigger::SetDataValue(&unit, UnitType::EPISODE);
        QVERIFY(unit.active());
        QCOMPARE(UnitTypeTrigger::GetDataValue(&unit), UnitType::EPISODE);

        BooleanDataTrigger flag;
        flag.SetTriggerValue(true);
        flag.SetDataValue(true);
        QVERIFY(flag.active());
        IntegerDataTrigger number;
        number.SetDataValue(7);
        number.SetTriggerValue(7);
        QVERIFY(number.active());
        DownloaderStateDataTrigger downloader;
        DownloaderStateDataTrigger::SetDataValue(&downloader, ShadowDownloaderState::DOWNLOADING);
        // Only the data value was set. The trigger value is still its default, INACTIVE, so the
        // two differ.
        QVERIFY(!downloader.active());
    }

    // The values are equal, but they sit on an object that is not a trigger. The trigger created
    // afterwards reads 0, its own default, and stays inactive.
    void valuesOnOtherObjectsChangeNothing()
    {
        QObject other;
        IntegerDataTrigger::SetDataValue(&other, 5);
        IntegerDataTrigger::SetTriggerValue(&other, 5);
        QCOMPARE(IntegerDataTrigger::GetDataValue(&other), 5);
        IntegerDataTrigger trigger;
        QCOMPARE(IntegerDataTrigger::GetDataValue(&trigger), 0);
        QVERIFY(!trigger.active());
    }
};

CORVANE_TEST_MAIN(TestDataTriggers)
#include "tst_DataTriggers.moc"
