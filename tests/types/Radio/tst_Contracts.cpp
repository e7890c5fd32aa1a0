/*
 * Runs the shared contract table over the radio records: category tiles, list items, streams,
 * views and single stations. The class supplies only a fixture name and the rows, and each row
 * carries the write and rewrite functions for its type.
 */
#include "tests/helpers/ContractTableTest.h"
#include "tests/helpers/TestMain.h"

#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"
#include "types/Radio/BroadcastRadioStream.h"

#include <QTest>

using namespace Corvane;

// Radio records.
class TestContracts : public Tests::ContractTableTest {
    Q_OBJECT

    QString fixture() const override { return QStringLiteral("Radio"); }

    // The functions in a row are lambdas without captures, stored as plain function pointers, so a
    // row holds no record; a new one is made on each call.
    QList<Tests::ContractRow> rows() const override
    {
        // The single station entity and its EntityData are separate types with a row each. The
        // names are typed by hand, so check them against the type when copying a row.
        return {
            {QStringLiteral("BroadcastRadioGenreItem"), Tests::contractCase<Types::Radio::BroadcastRadioGenreItem>()},
            {QStringLiteral("BroadcastRadioCountryItem"),
             Tests::contractCase<Types::Radio::BroadcastRadioCountryItem>()},
            {QStringLiteral("BroadcastRadioArtistItem"), Tests::contractCase<Types::Radio::BroadcastRadioArtistItem>()},
            {QStringLiteral("BroadcastRadioListItem"), Tests::contractCase<Types::Radio::BroadcastRadioListItem>()},
            {QStringLiteral("BroadcastRadioStream"), Tests::contractCase<Types::Radio::BroadcastRadioStream>()},
            {QStringLiteral("BroadcastRadioListView"), Tests::contractCase<Types::Radio::BroadcastRadioListView>()},
            {QStringLiteral("BroadcastRadioSingleStationEntity"),
             Tests::contractCase<Types::Radio::BroadcastRadioSingleStationEntity>()},
            {QStringLiteral("BroadcastRadioSingleStationEntityData"),
             Tests::contractCase<Types::Radio::BroadcastRadioSingleStationEntityData>()},
        };
    }
};

CORVANE_TEST_MAIN(TestContracts)
#include "tst_Contracts.moc"
