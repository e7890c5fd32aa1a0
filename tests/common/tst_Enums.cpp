/*
 * Checks that enum members keep the numbers used outside the program and that an enum variable can
 * hold a number without a member. Both data-driven tests send their values through wire(), which
 * turns an enum into its qint32 and also checks its storage type at compile time.
 */
#include "common/AppStates.h"
#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "common/PageKinds.h"
#include "common/RequestKinds.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

#include <limits>
#include <type_traits>

using namespace Corvane::Common;

namespace {

// Converts an enum to its number without losing anything. The assertion stops the build when the
// underlying type is not qint32, for example when an enum is narrowed to quint8, where 300 would
// no longer fit.
template <typename E> qint32 wire(E value)
{
    static_assert(std::is_same_v<std::underlying_type_t<E>, qint32>);
    return static_cast<qint32>(value);
}

} // namespace

class TestEnums : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values that travel as numbers in the server's JSON.
    void wireValues_data()
    {
        // The columns are qint32 to match the QFETCH types in wireValues(); Qt Test aborts when a
        // fetched type differs from the column's type.
        QTest::addColumn<qint32>("value");
        QTest::addColumn<qint32>("expected");

        QTest::newRow("ControllerState NONE") << wire(ControllerState::NONE) << 100;
        QTest::newRow("ControllerState TERMINATED") << wire(ControllerState::TERMINATED) << 107;
        QTest::newRow("ShadowPlayerState PLAYING") << wire(ShadowPlayerState::PLAYING) << 203;
        QTest::newRow("ShadowRecorderState CONTINUERECORDING_WAIT")
            << wire(ShadowRecorderState::CONTINUERECORDING_WAIT) << 304;
        QTest::newRow("ShadowRecorderState TAGGING") << wire(ShadowRecorderState::TAGGING) << 307;
        QTest::newRow("ShadowDownloaderState CANCELED") << wire(ShadowDownloaderState::CANCELED) << 403;
        QTest::newRow("ShadowDownloaderState TAGGING") << wire(ShadowDownloaderState::TAGGING) << 406;
        // The expected side is another enumerator, not a literal: the two enums must agree on
        // CONNECTING, whatever its number is. Renumbering one of them alone fails this row.
        QTest::newRow("visible arrow CONNECTING")
            << wire(RecorderStatesForVisibleRecordArrow::CONNECTING) << wire(ShadowRecorderState::CONNECTING);
        QTest::newRow("ControllerType LOCAL") << wire(ControllerType::LOCAL) << 3;
        QTest::newRow("MediaType VIDEO") << wire(MediaType::VIDEO) << 2;
        QTest::newRow("BroadcastType LOCAL") << wire(BroadcastType::LOCAL) << 6;
        QTest::newRow("HeaderGroupType HEADER_WITH_EMPTY_SPACE") << wire(HeaderGroupType::HEADER_WITH_EMPTY_SPACE) << 4;
        QTest::newRow("ItemPositionInArray LAST") << wire(ItemPositionInArray::LAST) << 4;
        QTest::newRow("XmppEventType UNKNOWN_EVENT") << wire(XmppEventType::UNKNOWN_EVENT) << 1;
        QTest::newRow("XmppEventType REFRESH_EVENT") << wire(XmppEventType::REFRESH_EVENT) << 6;
        QTest::newRow("DialogType ADDITIONAL_DIALOG") << wire(DialogType::ADDITIONAL_DIALOG) << 2;
        QTest::newRow("ActivePageName TOSPAGE") << wire(ActivePageName::TOSPAGE) << 15;
    }

    void wireValues()
    {
        QFETCH(qint32, value);
        QFETCH(qint32, expected);
        QCOMPARE(value, expected);
    }

    // A number read from JSON that names no member is kept as it came.
    void unnamedValuesAreStored_data()
    {
        QTest::addColumn<qint32>("number");

        // 99 lies one below ControllerState::NONE, which is 100, and 14 lies one below
        // ActivePageName::TOSPAGE, which is 15.
        QTest::newRow("below a range") << 99;
        QTest::newRow("gap value") << 14;
        QTest::newRow("negative") << -1;
        QTest::newRow("extreme") << std::numeric_limits<qint32>::min();
    }

    void unnamedValuesAreStored()
    {
        QFETCH(qint32, number);
        // Each number goes through three enums with different ranges. The cast is well defined for
        // the whole qint32 range because the underlying type is fixed, so even the minimum must
        // come back unchanged.
        QCOMPARE(wire(static_cast<ControllerState>(number)), number);
        QCOMPARE(wire(static_cast<ActivePageName>(number)), number);
        QCOMPARE(wire(static_cast<XmppEventType>(number)), number);
    }
};

CORVANE_TEST_MAIN(TestEnums)
#include "tst_Enums.moc"
