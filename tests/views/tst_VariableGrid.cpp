/*
 * Loads two small pieces of markup into a QuickHarness window and checks a grid's column count at
 * several widths and a tile's button under touch and mouse hover. The types are registered once,
 * before the first test; each test then builds its own harness and prepares its engine before it
 * opens the markup. Items are looked up by name, so the names in markup and tests must agree.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "types/Base/BroadcastBaseItem.h"
#include "views/controls/VariableGrid.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Tests::QuickHarness;

// A static initialiser, so it runs before main() creates the application object.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The grid takes its size from its parent, so resizing the window changes its width. Seven cells
// are enough to fill a row at the widths tested, where at most three columns fit.
const QByteArray gridMarkup = R"(import QtQuick
import Corvane.Views
Item {
    VariableGridView {
        objectName: "grid"
        width: parent.width
        height: parent.height
        model: 7
        delegate: Rectangle { objectName: "cell"; width: 150; height: 150 }
    }
})";

// The alias lets a test set the tile's item through the root object. "holder" is the parent the
// tile is put back under after it was taken out.
const QByteArray tileMarkup = R"(import QtQuick
import Corvane.Views
Item {
    property alias tileItem: tile.item
    Item {
        objectName: "holder"
        GridViewItem_SpacedTileItemTemplate_Desktop_RadioItem { id: tile; objectName: "tile"; title: "Station" }
    }
    Item { objectName: "elsewhere" }
})";

} // namespace

class TestVariableGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewsModule::registerTypes(); }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // Whole cells of 150 count: 470 / 150 is 3.13 and gives 3, 449 / 150 is 2.99 and gives 2,
        // 149 / 150 is below 1 and gives 0.
        QTest::newRow("470 gives 3") << 470 << 3;
        QTest::newRow("449 gives 2") << 449 << 2;
        QTest::newRow("149 gives 0") << 149 << 0;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(gridMarkup, 800, 600), qPrintable(harness.errorString()));
        // The window opens at 800, where five cells would fit, so the count has to follow the
        // change of width.
        QVERIFY(harness.resize(width, 600));
        QQuickItem* grid = harness.find(QStringLiteral("grid"));
        QVERIFY(grid);
        QTRY_COMPARE(grid->width(), double(width));
        QCOMPARE(grid->property("maxRowsOrColumns").toInt(), columns);
        // At least one column is laid out, also when the count is 0.
        QCOMPARE(grid->property("shownColumns").toInt(), std::max(1, columns));
        // The cells may appear later than the new width, so wait for them before measuring.
        QTRY_VERIFY(!harness.findAll(QStringLiteral("cell")).isEmpty());
        const auto cells = harness.findAll(QStringLiteral("cell"));
        // Cells of one column share a left edge, so the number of distinct edges is the number of
        // columns really laid out: seven cells in two columns give two edges.
        QSet<qreal> lefts;
        for (auto* cell : cells)
            lefts.insert(QuickHarness::sceneRect(cell).left());
        QCOMPARE(qsizetype(lefts.size()), qsizetype(std::max(1, columns)));
    }

    void zeroItemWidthKeepsThree()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(gridMarkup, 800, 600), qPrintable(harness.errorString()));
        QQuickItem* grid = harness.find(QStringLiteral("grid"));
        // Set before the resize, so the columns are worked out at 500 with an item width that
        // cannot be divided by.
        grid->setProperty("itemWidth", 0);
        QVERIFY(harness.resize(500, 600));
        QTRY_COMPARE(grid->width(), 500.0);
        QCOMPARE(grid->property("maxRowsOrColumns").toInt(), 3);
    }

    void hoverShowsTheButtonForAMouseOnly()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(tileMarkup, 400, 400), qPrintable(harness.errorString()));
        // The button needs an item to show at all; noItemNoButton() checks the same hover without
        // one.
        harness.root()->setProperty("tileItem", QVariant::fromValue(std::make_shared<Corvane::Types::Base::BroadcastBaseItem>()));
        auto* tile = harness.find(QStringLiteral("tile"));
        QQuickItem* button = harness.find(QStringLiteral("playPauseButton"));
        QVERIFY(tile && button);
        QVERIFY(!button->isVisible());

        // The second round hovers a tile that was taken out and put back, which checks the button
        // itself after reloading and not just the hoverWatched flag.
        for (int round = 0; round < 2; ++round) {
            QuickHarness::hover(tile, harness.touchDevice(), true);
            QVERIFY(!button->isVisible());
            // The touch hover is ended before the mouse enters, so the button's showing can be put
            // down to the mouse alone.
            QuickHarness::hover(tile, harness.touchDevice(), false);
            QuickHarness::hover(tile, QuickHarness::mouseDevice(), true);
            QVERIFY(button->isVisible());
            QuickHarness::hover(tile, QuickHarness::mouseDevice(), false);
            QVERIFY(!button->isVisible());
            // Unloaded and loaded again: the tile hovers as before.
            tile->setParentItem(nullptr);
            // setParentItem() changes only the visual parent and does not delete the tile, so the
            // pointer can still be used.
            QVERIFY(!tile->property("hoverWatched").toBool());
            tile->setParentItem(harness.find(QStringLiteral("holder")));
            QVERIFY(tile->property("hoverWatched").toBool());
        }
    }

    void noItemNoButton()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(tileMarkup, 400, 400), qPrintable(harness.errorString()));
        auto* tile = harness.find(QStringLiteral("tile"));
        // The same mouse hover shows the button once the tile has an item.
        QuickHarness::hover(tile, QuickHarness::mouseDevice(), true);
        QVERIFY(!harness.find(QStringLiteral("playPauseButton"))->isVisible());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestVariableGrid)
#include "tst_VariableGrid.moc"
