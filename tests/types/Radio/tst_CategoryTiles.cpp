/*
 * Checks that a category tile treats "UID" and its own member as two names for one value, both in
 * JSON and through its base class. The table slot reads country tiles, while the last slot uses
 * artist and genre tiles to go through the label type they share.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"

#include <QTest>

using namespace Corvane;
using namespace Corvane::Types::Radio;

// A category tile keeps one identifier under two names: "UID" and its own member.
class TestCategoryTiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneIdentifier_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("uid");
        QTest::newRow("neither") << QByteArray("{}") << QString();
        QTest::newRow("own only") << QByteArray(R"({"countryUID":"X"})") << QStringLiteral("X");
        QTest::newRow("UID only") << QByteArray(R"({"UID":"X"})") << QStringLiteral("X");
        // The member that comes last in the text wins: here Y, and X in the row below with the
        // order swapped.
        QTest::newRow("UID then own") << QByteArray(R"({"UID":"X","countryUID":"Y"})") << QStringLiteral("Y");
        QTest::newRow("own then UID") << QByteArray(R"({"countryUID":"Y","UID":"X"})") << QStringLiteral("X");
        // Null counts as a value too, so it wipes the X read before it.
        QTest::newRow("later null clears") << QByteArray(R"({"countryUID":"X","UID":null})") << QString();
        QTest::newRow("sibling's member skipped") << QByteArray(R"({"genreUID":"X"})") << QString();
        QTest::newRow("case variant skipped") << QByteArray(R"({"uid":"X"})") << QString();
    }

    void oneIdentifier()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, uid);
        const auto tile = Tests::read<BroadcastRadioCountryItem>(json);
        QVERIFY(tile);
        QCOMPARE(tile->UID(), uid);
        QCOMPARE(tile->countryUID, uid);
        // The comparison above takes null and empty as equal, so nullness is compared on its own.
        QCOMPARE(tile->UID().isNull(), uid.isNull());
    }

    void duplicateOwnMemberFails()
    {
        // Two different names may both appear, but the same name twice fails the read, even when
        // both values are equal.
        QVERIFY(Tests::readFails<BroadcastRadioCountryItem>(R"({"countryUID":"X","UID":"Y","countryUID":"X"})"));
    }

    // Through the label's property, the override decides where the identifier goes.
    void setThroughLabel()
    {
        BroadcastRadioArtistItem artist;
        Types::Base::BroadcastLabelItem& label = artist;
        label.setUID(QStringLiteral("a1"));
        QCOMPARE(artist.artistUID, QStringLiteral("a1"));
        const QByteArray json = Types::Json::serialize(artist).value();
        QVERIFY(json.contains(R"("UID":"a1")"));
        // One value is written under both names, with the tile's own member closing the object
        // after the inherited ones.
        QVERIFY(json.endsWith(R"("artistUID":"a1"})"));

        BroadcastRadioGenreItem genre;
        genre.genreUID = QStringLiteral("g");
        // The other direction: a value put straight into the member shows up through the base's
        // UID.
        QCOMPARE(static_cast<Types::Base::BroadcastLabelItem&>(genre).UID(), QStringLiteral("g"));
    }
};

CORVANE_TEST_MAIN(TestCategoryTiles)
#include "tst_CategoryTiles.moc"
