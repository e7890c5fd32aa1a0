/*
 * Checks ViewUnit, which describes one item for the header, the footer or the playing slot, and
 * the helpers that work on such units. Each unit has a status object with the live states;
 * clearing and copying write into that object and do not replace it, so whoever holds it stays
 * connected. The first tests cover defaults and notifications, the next ones clearing, copying and
 * type mapping by PlaybackHelper, and the last ones the queries and comparisons of PlaybackStates.
 * Every test makes its own units, and fill() gives them values that differ from the defaults.
 */
#include "tests/helpers/SignalOrderLog.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"

#include <QSignalSpy>
#include <QTest>

using namespace Corvane;
using Common::PlaybackCentralIcon;
using Common::ShadowPlayerState;
using Common::UnitLocation;
using Common::UnitType;
using Tests::SignalOrderLog;
using ViewModel::Playback::PlaybackHelper;
using ViewModel::Playback::PlaybackStates;
using ViewModel::Playback::ViewUnit;

namespace {

// Values such as 7, 1 and 300 differ from the -1 of a new unit, so a test can tell a field that
// was kept or copied from one that was reset.
void fill(ViewUnit& unit, UnitType type, const QString& uid, const QString& additional = {})
{
    unit.SetIsClear(false);
    unit.SetUnitType(type);
    unit.SetItemUid(uid);
    unit.SetAdditionalUid(additional);
    unit.SetItemId(7);
    unit.SetUnitDetail1(QStringLiteral("d1"));
    unit.SetUnitDetail2(QStringLiteral("d2"));
    unit.SetUnitDetail3(QStringLiteral("d3"));
    unit.SetUnitDetail4(QStringLiteral("d4"));
    // The first address becomes the image of the unit; the second one would be used only if the
    // first were empty.
    unit.SetImages(QStringLiteral("qrc:/cover.png"), QStringLiteral("qrc:/logo.png"));
    unit.SetIsPreviousEnabled(true);
    unit.SetIsNextEnabled(true);
    unit.SetIsPinned(1);
    unit.SetIsFavorite(1);
    unit.SetRemainingTime(12);
    unit.SetEstimatedTime(300);
    // The status carries the uid as well, so a test can see whether the status was copied or
    // cleared apart from the unit's own fields.
    unit.UnitStatus()->setControllerId(uid);
}

} // namespace

class TestViewUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newUnitHoldsTheDefaults()
    {
        const ViewUnit unit;
        QVERIFY(unit.IsClear());
        // The numbers start at -1. ClearUnit() puts the same value back for the item id, the
        // estimated time and the favourite mark.
        QCOMPARE(unit.ItemId(), -1);
        QCOMPARE(unit.EstimatedTime(), -1);
        QCOMPARE(unit.IsPinned(), -1);
        QCOMPARE(unit.IsFavorite(), -1);
        QVERIFY(unit.IsCentralEnabled());
        QCOMPARE(unit.CentralIcon(), PlaybackCentralIcon::PLAY);
        QCOMPARE(unit.CentralIconStateIndex(), 0);
        QVERIFY(unit.UnitStatus());
        QVERIFY(unit.SingleView());
        // A unit without a type maps to UNKNOWN, so the helper can be called on a unit that was
        // never filled.
        QCOMPARE(PlaybackHelper::GetBroadcastType(unit), Common::BroadcastType::UNKNOWN);
    }

    void settersNotifyAlsoWhenTheValueStays()
    {
        ViewUnit unit;
        QSignalSpy uid(&unit, &ViewUnit::itemUidChanged);
        QSignalSpy remaining(&unit, &ViewUnit::remainingTimeChanged);
        unit.SetItemUid(QStringLiteral("s"));
        // Repeats the value just set. Two notices show that this setter does not check for a
        // change, unlike those for pinned and favourite.
        unit.SetItemUid(QStringLiteral("s"));
        unit.SetRemainingTime(0);
        unit.SetRemainingTime(0);
        QCOMPARE(uid.count(), 2);
        QCOMPARE(remaining.count(), 2);
    }

    // Bindings of the live states follow the unit's status; its other changes notify neither.
    void liveStatesFollowTheStatus()
    {
        ViewUnit unit;
        QSignalSpy player(&unit, &ViewUnit::playerStateIndexChanged);
        QSignalSpy recorder(&unit, &ViewUnit::recorderStateIndexChanged);
        unit.UnitStatus()->setPlayerStateIndex(Corvane::Common::ShadowPlayerState::PLAYING);
        // The unit passes on the state of its status as a plain number: PLAYING reads as 203 and,
        // further down, CONTINUERECORDING as 306. Nothing was set on the unit itself.
        QCOMPARE(unit.PlayerStateIndex(), 203);
        QCOMPARE(player.count(), 1);
        unit.UnitStatus()->setRecorderStateIndex(Corvane::Common::ShadowRecorderState::CONTINUERECORDING);
        QCOMPARE(unit.RecorderStateIndex(), 306);
        QCOMPARE(recorder.count(), 1);
        // Both changes go through the same status object. The counts stay at 1, so the unit
        // forwards just the signal that belongs to each live state.
        unit.UnitStatus()->setDownloaderStateIndex(Corvane::Common::ShadowDownloaderState::INACTIVE);
        unit.UnitStatus()->setControllerStateText(QStringLiteral("started"));
        QCOMPARE(player.count(), 1);
        QCOMPARE(recorder.count(), 1);
    }

    void pinnedAndFavoriteNotifyOnlyAChange()
    {
        ViewUnit unit;
        QSignalSpy pinned(&unit, &ViewUnit::isPinnedChanged);
        QSignalSpy favorite(&unit, &ViewUnit::isFavoriteChanged);
        // -1 is already the value of a new unit, so nothing is announced. Favourite goes from -1
        // to 1 and then repeats, which makes one notice for two calls.
        unit.SetIsPinned(-1);
        unit.SetIsFavorite(1);
        unit.SetIsFavorite(1);
        QCOMPARE(pinned.count(), 0);
        QCOMPARE(favorite.count(), 1);
    }

    void numberFormsAreAnnouncedFirst()
    {
        ViewUnit unit;
        SignalOrderLog log(&unit);
        unit.SetCentralIcon(PlaybackCentralIcon::PAUSE);
        unit.SetMediaContentType(Common::MediaType::VIDEO);
        // Each setter sends two signals, the number before the enum value. A handler of the second
        // signal finds the number up to date: 3 for PAUSE and 2 for VIDEO.
        QCOMPARE(log.names, (QStringList{"centralIconStateIndexChanged", "centralIconChanged",
                                         "mediaTypeNumberPresentationChanged", "mediaContentTypeChanged"}));
        QCOMPARE(unit.CentralIconStateIndex(), 3);
        QCOMPARE(unit.MediaTypeNumberPresentation(), 2);
    }

    void setImages_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<QString>("image");
        // Counts unitImageChanged only. The signals for the main and the additional cover are
        // expected once in every row, whether or not the shown image changes.
        QTest::addColumn<int>("imageNotices");
        QTest::newRow("the main image is shown") << "" << "a" << "b" << "a" << 1;
        QTest::newRow("without main the additional one") << "" << "" << "b" << "b" << 1;
        // The unit shows "a" and the new main cover is "a" too, so the shown image stays and is
        // not announced.
        QTest::newRow("an image already shown is not announced again") << "a" << "a" << "b" << "a" << 0;
        // The exception to the row above: with both covers empty the image is announced, although
        // the new unit showed none before.
        QTest::newRow("no image is always announced") << "" << "" << "" << "" << 1;
    }

    void setImages()
    {
        QFETCH(QString, before);
        QFETCH(QString, main);
        QFETCH(QString, additional);
        QFETCH(QString, image);
        QFETCH(int, imageNotices);
        ViewUnit unit;
        // Done before the log is attached, so these notices are not counted. With an empty value
        // the unit stays as new.
        if (!before.isEmpty())
            unit.SetImages(before, {});
        SignalOrderLog log(&unit);
        unit.SetImages(main, additional);
        QCOMPARE(unit.UnitImage(), image);
        QCOMPARE(log.count(QStringLiteral("coverMainChanged")), 1);
        QCOMPARE(log.count(QStringLiteral("coverAdditionalChanged")), 1);
        QCOMPARE(log.count(QStringLiteral("unitImageChanged")), imageNotices);
    }

    void clearUnitKeepsTheFourthDetailPinAndCentralButton()
    {
        ViewUnit unit;
        fill(unit, UnitType::RADIO, QStringLiteral("s1"));
        // Disabled and STOP both differ from a new unit, which is enabled with PLAY. Only then do
        // the checks at the end show that clearing leaves them alone.
        unit.SetIsCentralEnabled(false);
        unit.SetCentralIcon(PlaybackCentralIcon::STOP);
        // Kept to check afterwards that the unit still has the very same object.
        const auto status = unit.UnitStatus();
        status->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        PlaybackHelper::ClearUnit(unit);
        QVERIFY(unit.IsClear());
        QCOMPARE(unit.ItemUid(), QString());
        QCOMPARE(unit.ItemId(), -1);
        QCOMPARE(unit.UnitDetail3(), QString());
        QCOMPARE(unit.UnitImage(), QString());
        QCOMPARE(unit.EstimatedTime(), -1);
        QCOMPARE(unit.IsFavorite(), -1);
        QVERIFY(!unit.IsNextEnabled());
        // From here on come the parts that survive clearing: the fourth detail, the pin and the
        // central button. Code that reuses a cleared unit must set them itself if they should
        // change.
        QCOMPARE(unit.UnitDetail4(), QStringLiteral("d4"));
        QCOMPARE(unit.IsPinned(), 1);
        QVERIFY(!unit.IsCentralEnabled());
        QCOMPARE(unit.CentralIcon(), PlaybackCentralIcon::STOP);
        // The status stays the same object and only its contents are reset, PLAYING to STOPPED and
        // the controller id to empty. Swapping it would cut off everything connected to it.
        QCOMPARE(unit.UnitStatus(), status);
        QCOMPARE(status->PlayerStateIndex(), ShadowPlayerState::STOPPED);
        QCOMPARE(status->ControllerId(), QString());
    }

    void copyUnits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("locationTo");
        // buttons is the expected state of previous and next in the target, itemCopied whether uid
        // and image arrive there.
        QTest::addColumn<bool>("stateOnly");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<bool>("itemCopied");
        // Type and target decide together: an episode loses previous and next in the footer but
        // keeps them in the header, and a station keeps them in the footer.
        QTest::newRow("an episode into the footer has no previous or next")
            << int(UnitType::EPISODE) << int(UnitLocation::FOOTER) << false << false << true;
        QTest::newRow("an episode into the header keeps them")
            << int(UnitType::EPISODE) << int(UnitLocation::HEADER) << false << true << true;
        QTest::newRow("a station into the footer keeps them")
            << int(UnitType::RADIO) << int(UnitLocation::FOOTER) << false << true << true;
        // The state part is the status and the two buttons, so buttons is true here while uid and
        // image stay as in a new unit.
        QTest::newRow("state only leaves the item part")
            << int(UnitType::RADIO) << int(UnitLocation::HEADER) << true << true << false;
    }

    void copyUnits()
    {
        QFETCH(int, type);
        QFETCH(int, locationTo);
        QFETCH(bool, stateOnly);
        QFETCH(bool, buttons);
        QFETCH(bool, itemCopied);
        ViewUnit from;
        ViewUnit to;
        fill(from, UnitType(type), QStringLiteral("e1"), QStringLiteral("p1"));
        from.UnitStatus()->setPlayerStateIndex(ShadowPlayerState::BUFFERING);
        const auto toStatus = to.UnitStatus();
        // The fifth argument is false, so the origin must still be filled afterwards;
        // copyUnitsCanClearTheOrigin() passes true.
        PlaybackHelper::CopyUnits(from, to, UnitLocation::PLAYING, UnitLocation(locationTo), false, stateOnly);
        // The target keeps its own status object, and the values are written into it. Sharing the
        // origin's object would make later changes of one unit show up in the other.
        QCOMPARE(to.UnitStatus(), toStatus);
        QCOMPARE(toStatus->PlayerStateIndex(), ShadowPlayerState::BUFFERING);
        QCOMPARE(toStatus->ControllerId(), QStringLiteral("e1"));
        QCOMPARE(to.IsPreviousEnabled(), buttons);
        QCOMPARE(to.IsNextEnabled(), buttons);
        QCOMPARE(to.ItemUid(), itemCopied ? QStringLiteral("e1") : QString());
        QCOMPARE(to.UnitImage(), itemCopied ? QStringLiteral("qrc:/cover.png") : QString());
        // fill() set the fourth detail and the pin in the origin, yet they are not carried over in
        // any row. They are also among the parts that ClearUnit() leaves alone.
        QCOMPARE(to.UnitDetail4(), QString());
        QCOMPARE(to.IsPinned(), -1);
        QVERIFY(!from.IsClear());
    }

    void copyUnitsCanClearTheOrigin()
    {
        ViewUnit from;
        ViewUnit to;
        fill(from, UnitType::LOCAL, QStringLiteral("f1"));
        // With true the origin is cleared as well. The target must have its values by then, so the
        // two checks on "f1" and on the empty origin belong together.
        PlaybackHelper::CopyUnits(from, to, UnitLocation::FOOTER, UnitLocation::HEADER, true, false);
        QCOMPARE(to.ItemUid(), QStringLiteral("f1"));
        QVERIFY(from.IsClear());
        QCOMPARE(from.ItemUid(), QString());
    }

    void broadcastType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("broadcast");
        // The two enums are separate types, so each pair is listed; the test does not assume that
        // their numbers match.
        QTest::newRow("radio") << int(UnitType::RADIO) << int(Common::BroadcastType::RADIO);
        QTest::newRow("episode") << int(UnitType::EPISODE) << int(Common::BroadcastType::EPISODE);
        QTest::newRow("local") << int(UnitType::LOCAL) << int(Common::BroadcastType::LOCAL);
        QTest::newRow("unknown") << int(UnitType::UNKNOWN) << int(Common::BroadcastType::UNKNOWN);
    }

    void broadcastType()
    {
        QFETCH(int, type);
        QFETCH(int, broadcast);
        ViewUnit unit;
        unit.SetUnitType(UnitType(type));
        QCOMPARE(int(PlaybackHelper::GetBroadcastType(unit)), broadcast);
    }

    void playingQueries_data()
    {
        // The first three columns describe the playing unit; the last three are the expected
        // answers for anything, radio and episode.
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("something");
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("episode");
        // The clear mark outweighs the state: PLAYING on a clear radio unit still counts as
        // nothing playing.
        QTest::newRow("a clear unit never plays")
            << true << int(ShadowPlayerState::PLAYING) << int(UnitType::RADIO) << false << false << false;
        QTest::newRow("paused counts as not playing")
            << false << int(ShadowPlayerState::PAUSED) << int(UnitType::EPISODE) << false << false << false;
        // A player that is still connecting or buffering counts as playing, a paused or stopped
        // one does not. The type then decides which of the narrower queries says yes.
        QTest::newRow("connecting counts as playing")
            << false << int(ShadowPlayerState::CONNECTING) << int(UnitType::RADIO) << true << true << false;
        QTest::newRow("buffering episode")
            << false << int(ShadowPlayerState::BUFFERING) << int(UnitType::EPISODE) << true << false << true;
        QTest::newRow("stopped") << false << int(ShadowPlayerState::STOPPED) << int(UnitType::RADIO) << false
                                 << false << false;
    }

    void playingQueries()
    {
        QFETCH(bool, clear);
        QFETCH(int, player);
        QFETCH(int, type);
        QFETCH(bool, something);
        QFETCH(bool, radio);
        QFETCH(bool, episode);
        PlaybackStates states;
        states.PlayingUnit()->SetIsClear(clear);
        states.PlayingUnit()->SetUnitType(UnitType(type));
        states.PlayingUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState(player));
        // The header says PLAYING in every row. The answers must come from the playing unit alone,
        // or the paused and stopped rows would fail.
        states.HeaderUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        QCOMPARE(states.IsSomethingPlaying(), something);
        QCOMPARE(states.IsRadioPlaying(), radio);
        QCOMPARE(states.IsEpisodePlaying(), episode);
        // No row uses the LOCAL type, so this stays false even when something plays.
        QVERIFY(!states.IsLocalPlaying());
    }

    void uidComparisons_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        // Two units without an item must not be taken for the same item, so empty ids never match,
        // not even each other.
        QTest::newRow("two empty ids are not equal") << "" << "" << false;
        QTest::newRow("a missing id is not equal") << QString() << "x" << false;
        QTest::newRow("case counts") << "Abc" << "abc" << false;
        QTest::newRow("equal ids") << "abc" << "abc" << true;
    }

    void uidComparisons()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(PlaybackStates::AreItemsUidEquals(a, b), equal);
        ViewUnit one;
        ViewUnit two;
        one.SetItemUid(a);
        two.SetItemUid(b);
        // The same pair goes into both uid fields, so the two unit comparisons are held to the
        // rule of AreItemsUidEquals(), with empty ids and case included.
        one.SetAdditionalUid(a);
        two.SetAdditionalUid(b);
        QCOMPARE(PlaybackStates::AreUnitsEqualsByItemUid(one, two), equal);
        QCOMPARE(PlaybackStates::AreUnitsEqualsByAdditionalUid(one, two), equal);
    }

    void statesMakeTheirUnitsOnce()
    {
        PlaybackStates states;
        QVERIFY(states.HeaderUnit() && states.FooterUnit() && states.PlayingUnit());
        // Header and footer must be two objects, since each shows its own item.
        QVERIFY(states.HeaderUnit() != states.FooterUnit());
        QSignalSpy margin(&states, &PlaybackStates::listMarginChanged);
        // The same margin twice gives two notices, so this setter too announces without comparing.
        states.SetListMargin({});
        states.SetListMargin({});
        QCOMPARE(margin.count(), 2);
        QCOMPARE(states.ListMargin(), QMarginsF());
    }
};

CORVANE_TEST_MAIN(TestViewUnit)
#include "tst_ViewUnit.moc"
