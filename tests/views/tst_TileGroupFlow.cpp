/*
 * Checks how tiles of different spans are packed into a grid of equal cells, first as plain
 * numbers and then as items on screen. TileFlowPlacement gets spans and a column count and has to
 * return cells; the same packing is then observed in a loaded QML group, where model items pass
 * through the selection model and the tile chooser and end up as scene rectangles. Spans, cells
 * and rectangles are written as short texts that the tests parse. Device family and working mode
 * are process-wide, so the group test sets them before loading its markup.
 */
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "views/controls/TileFlowPlacement.h"
#include "views/controls/TileGroupFlow.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStandardItemModel>
#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Types;
using Corvane::Common::AppWorkingMode;
using Corvane::Common::DeviceFamily;
using Corvane::Tests::QuickHarness;

// As a static initialiser this runs before main(), so the temporary home is in place before the
// application object exists.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// "2x2 1x1" (separator 'x') or "0,0 2,0" (separator ',') → the number pairs.
QList<QPoint> pairs(const QString& text, QChar separator)
{
    QList<QPoint> out;
    // Empty parts are skipped so that an empty text gives an empty list, as the row without tiles
    // needs. A pair without its separator would make parts[1] run out of range.
    for (const QString& pair : text.split(u' ', Qt::SkipEmptyParts)) {
        const auto parts = pair.split(separator);
        out.append(QPoint(parts[0].toInt(), parts[1].toInt()));
    }
    return out;
}

QList<QSize> spans(const QString& text)
{
    QList<QSize> out;
    for (const QPoint& pair : pairs(text, u'x'))
        out.append(QSize(pair.x(), pair.y()));
    return out;
}

// Returns the base pointer so that QVariant::fromValue stores one common type for all the tile
// kinds.
template <typename T> std::shared_ptr<Base::BroadcastBaseItem> make(const QString& style = QString())
{
    auto item = std::make_shared<T>();
    item->customStyle = style;
    return item;
}

// One home group: its tiles through the selection model and the tile chooser, the column count
// from the group's width as the grid view counts it.
const QByteArray groupMarkup = R"(import QtQuick
import Corvane.Views
Item {
    property alias source: selection.source
    TileGroupFlow {
        objectName: "group"
        width: parent.width
        columns: Math.floor(width / itemWidth)
        Repeater {
            model: ItemSelectionModel { id: selection }
            delegate: TileChooser {}
        }
    }
})";

} // namespace

class TestTileGroupFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The QML type names have to be registered before a test loads markup that imports them.
    void initTestCase() { ViewsModule::registerTypes(); }

    void placement_data()
    {
        QTest::addColumn<QString>("spans");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<int>("rows");
        QTest::newRow("single cells fill a row, then wrap") << "1x1 1x1 1x1 1x1" << 3 << "0,0 1,0 2,0 0,1" << 2;
        // The large tile covers columns 0 and 1 of two rows, so the single ones take column 2
        // twice and then start row 2.
        QTest::newRow("a large tile takes two by two, the next ones go beside it") << "2x2 1x1 1x1 1x1" << 3 << "0,0 2,0 2,1 0,2" << 3;
        // One cell is left in row 0, too narrow for the wide tile, which moves to row 1. The
        // search for the last tile starts again from the top and finds 2,0.
        QTest::newRow("a later single cell fills the gap a wide tile left") << "1x1 1x1 2x1 1x1" << 3 << "0,0 1,0 0,1 2,0" << 2;
        QTest::newRow("recordinghome beside a large tile") << "2x2 2x1 1x1 1x1" << 4 << "0,0 2,0 2,1 3,1" << 2;
        QTest::newRow("a span wider than the grid is cut to it") << "3x1 1x1" << 2 << "0,0 0,1" << 2;
        // Zero columns count as one. The 2x2 tile is cut to one column but keeps its height of
        // two, filling rows 1 and 2, so the last tile lands in row 3 and the total is four.
        QTest::newRow("no column still lays out one") << "1x1 2x2 1x1" << 0 << "0,0 0,1 0,3" << 4;
        QTest::newRow("a span below one takes one cell") << "0x0 1x1" << 2 << "0,0 1,0" << 1;
        QTest::newRow("no tiles take no rows") << "" << 3 << "" << 0;
    }
    void placement()
    {
        QFETCH(QString, spans);
        QFETCH(int, columns);
        QFETCH(QString, cells);
        QFETCH(int, rows);
        // The leading :: is needed because the fetched variable hides the function of the same
        // name.
        const QList<QSize> requested = ::spans(spans);
        const QList<QPoint> placed = TileFlowPlacement::Place(requested, columns);
        QCOMPARE(placed, pairs(cells, u','));
        QCOMPARE(TileFlowPlacement::RowCount(placed, requested, columns), rows);
    }

    // The home group's tiles, with the spans the selectors give them, laid out in 150 px cells at
    // two widths.
    void homeGroupLaysOutTheSpans_data()
    {
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<AppWorkingMode>("mode");
        // The markup divides this width by 150 and rounds down: 600 gives four columns, 470 gives
        // three with 20 px unused, and 300 gives two.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("rects");
        QTest::addColumn<int>("height");
        const auto on = AppWorkingMode::ONLINE;
        const auto off = AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        // Large station 2 x 2, recordinghome, three podcasts: "x,y,w,h" per tile in model order.
        QTest::newRow("desktop, four columns: recordinghome beside the large tile")
            << DeviceFamily::DESKTOP << on << 600 << "0,0,300,300 300,0,300,150 300,150,150,150 450,150,150,150 0,300,150,150" << 450;
        // Beside the large tile one column is free, so the two-column tile drops to y 300. The
        // podcasts then go back up to x 300 at y 0 and 150, and the third ends the bottom row;
        // three rows make 450.
        QTest::newRow("desktop, three columns: recordinghome below, a podcast in the gap")
            << DeviceFamily::DESKTOP << on << 470 << "0,0,300,300 0,300,300,150 300,0,150,150 300,150,150,150 300,300,150,150" << 450;
        // Cut to two columns, the wide tile fills the third row. The podcasts need two more, and
        // five rows of 150 make 750.
        QTest::newRow("phone offline, two columns: recordinghome's three columns cut to two")
            << DeviceFamily::MOBILE << off << 300 << "0,0,300,300 0,300,300,150 0,450,150,150 150,450,150,150 0,600,150,150" << 750;
    }
    void homeGroupLaysOutTheSpans()
    {
        QFETCH(DeviceFamily, family);
        QFETCH(AppWorkingMode, mode);
        QFETCH(int, width);
        QFETCH(QString, rects);
        QFETCH(int, height);
        Corvane::Common::LocalSettings::SetDeviceFamily(family);
        Corvane::Common::HouseKeeper::ApplicationWorkingMode = mode;

        // Declared before the harness, so it is destroyed after it and the QML side does not
        // outlive the model it points to.
        QStandardItemModel source;
        // The QML side finds roles by name, so the "item" role must map to the same Qt::UserRole
        // that setData uses below.
        source.setItemRoleNames({{Qt::DisplayRole, "display"}, {Qt::UserRole, "item"}});
        const QList<std::shared_ptr<Base::BroadcastBaseItem>> items{
            make<Radio::BroadcastRadioListItem>(QStringLiteral("large")), make<Base::BroadcastLabelItem>(QStringLiteral("recordinghome")),
            make<Podcast::Podcast::BroadcastPodcastPodcastListItem>(), make<Podcast::Podcast::BroadcastPodcastPodcastListItem>(),
            make<Podcast::Podcast::BroadcastPodcastPodcastListItem>()};
        for (const auto& item : items) {
            // appendRow takes ownership, so the raw pointer needs no delete.
            auto* row = new QStandardItem(QStringLiteral("Tile"));
            row->setData(QVariant::fromValue(item), Qt::UserRole);
            source.appendRow(row);
        }

        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(groupMarkup, 1000, 900), qPrintable(harness.errorString()));
        harness.root()->setProperty("source", QVariant::fromValue<QAbstractItemModel*>(&source));
        // The group is loaded at 1000 px and narrowed afterwards, so the column count has to
        // follow a change of width too.
        QVERIFY(harness.resize(width, 900));
        QQuickItem* group = harness.find(QStringLiteral("group"));
        QVERIFY(group);
        // Layout may finish only after events are processed. Waiting for the final height keeps
        // the rectangles below from being read too early.
        QTRY_COMPARE(group->implicitHeight(), double(height));

        // Model order: the first child tile of the group is the first row.
        QList<QQuickItem*> tiles;
        // The Repeater is itself a child item of the group, so the tiles are picked out by their
        // name prefix.
        for (QQuickItem* child : group->childItems()) {
            if (child->objectName().startsWith(u"GridViewItem_"))
                tiles.append(child);
        }
        const QStringList expected = rects.split(u' ');
        // The counts are compared first, which keeps expected[i] in range in the loop.
        QCOMPARE(tiles.size(), expected.size());
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            const auto parts = expected[i].split(u',');
            const QRectF want(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble());
            QCOMPARE(QuickHarness::sceneRect(tiles[i]), want);
        }
    }

    // A tile that is hidden gives its cells to the next one; shown again it takes them back.
    void hiddenTileTakesNoCell()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(R"(import QtQuick
import Corvane.Views
TileGroupFlow {
    columns: 2
    Rectangle { objectName: "wide"; TileGroupFlow.columnSpan: 2 }
    Rectangle { objectName: "small" }
})",
                                  400, 400),
                 qPrintable(harness.errorString()));
        QQuickItem* wide = harness.find(QStringLiteral("wide"));
        QQuickItem* small = harness.find(QStringLiteral("small"));
        // Neither rectangle has a size of its own; the group gives them their cells. The wide one
        // fills both columns of row 0, which pushes the small one to y 150.
        QTRY_COMPARE(QuickHarness::sceneRect(small), QRectF(0, 150, 150, 150));
        QCOMPARE(QuickHarness::sceneRect(wide), QRectF(0, 0, 300, 150));
        wide->setVisible(false);
        QTRY_COMPARE(QuickHarness::sceneRect(small), QRectF(0, 0, 150, 150));
        wide->setVisible(true);
        QTRY_COMPARE(QuickHarness::sceneRect(small), QRectF(0, 150, 150, 150));
        // A span set later lays the group out again.
        qmlAttachedPropertiesObject<TileGroupFlow>(wide)->setProperty("columnSpan", 1);
        // With a span of one both tiles fit in the first row, so the small one moves to x 150.
        QTRY_COMPARE(QuickHarness::sceneRect(small), QRectF(150, 0, 150, 150));
    }
};

// Qt Quick items need a QGuiApplication, so the application type is named here.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestTileGroupFlow)
#include "tst_TileGroupFlow.moc"
