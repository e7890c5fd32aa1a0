#include "tests/helpers/TestMain.h"
#include "types/Base/BroadcastLabelItem.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"
#include "views/controls/TileRowsModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Corvane;
using ViewModel::BroadcastHomeGroupStructure;
using ViewModel::GroupsModel;
using Views::TileRowsModel;

namespace {

std::shared_ptr<Types::Base::BroadcastBaseItem> label(const QString& text)
{
    auto item = std::make_shared<Types::Base::BroadcastLabelItem>();
    item->text = text;
    return item;
}

// A group "title:count"; its items are named title + position.
std::shared_ptr<BroadcastHomeGroupStructure> group(const QString& spec)
{
    auto made = std::make_shared<BroadcastHomeGroupStructure>();
    const QStringList parts = spec.split(u':');
    made->Title = parts.at(0);
    made->HeaderItem = label(made->Title + QStringLiteral(" header"));
    for (int i = 0; i < parts.at(1).toInt(); ++i)
        made->Items << label(QStringLiteral("%1%2").arg(made->Title.isEmpty() ? QStringLiteral("item") : made->Title).arg(i));
    return made;
}

GroupsModel::Groups groups(const QStringList& specs)
{
    GroupsModel::Groups made;
    for (const QString& spec : specs)
        made << group(spec);
    return made;
}

// Groups of those specs and their rows, so many to a row.
struct Grid {
    Grid(const QStringList& specs, int columns)
    {
        source.SetSource(groups(specs));
        model.setColumns(columns);
        model.setGroups(&source);
    }
    GroupsModel source;
    TileRowsModel model;
};

// Each row as text: "header Title" or the texts of its cells joined by spaces; "|" marks the
// row that ends its group.
QStringList describe(const TileRowsModel& rows)
{
    QStringList described;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        QString text;
        if (index.data(TileRowsModel::HeaderRole).toBool()) {
            text = QStringLiteral("header ") + index.data(TileRowsModel::TitleRole).toString();
        } else {
            QStringList cells;
            for (const QVariant& cell : index.data(TileRowsModel::CellsRole).toList())
                cells << cell.toMap().value(QStringLiteral("text")).toString();
            text = cells.join(u' ');
        }
        if (index.data(TileRowsModel::LastOfGroupRole).toBool())
            text += QStringLiteral(" |");
        described << text;
    }
    return described;
}

} // namespace

// The rows of the tile grid: a header per titled group, then its items so many to a row.
class TestTileRowsModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsOfTheGroups_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a titled group: its header, full rows, then the rest")
            << QStringList{"A:7"} << 3 << QStringList{"header A", "A0 A1 A2", "A3 A4 A5", "A6 |"};
        QTest::newRow("a group without a title has no header row")
            << QStringList{":4"} << 2 << QStringList{"item0 item1", "item2 item3 |"};
        QTest::newRow("a group without items is its header alone, ending the group")
            << QStringList{"Genres:0", "B:2"} << 3 << QStringList{"header Genres |", "header B", "B0 B1 |"};
        QTest::newRow("a count below 1 makes rows of one")
            << QStringList{":2"} << 0 << QStringList{"item0", "item1 |"};
        QTest::newRow("the rows fill exactly: no empty row")
            << QStringList{"A:4"} << 2 << QStringList{"header A", "A0 A1", "A2 A3 |"};
        QTest::newRow("an untitled, empty group shows nothing") << QStringList{":0"} << 3 << QStringList{};
    }
    void rowsOfTheGroups()
    {
        QFETCH(QStringList, groups);
        QFETCH(int, columns);
        QFETCH(QStringList, rows);
        const Grid grid(groups, columns);
        QCOMPARE(describe(grid.model), rows);
        int items = 0;
        for (const QString& spec : groups)
            items += spec.section(u':', 1).toInt();
        QCOMPARE(grid.model.itemCount(), items);
    }

    // A cell carries every role of the item model by name; the header row its group's item.
    void cellsCarryTheItemRoles()
    {
        Grid grid({"A:2"}, 3);
        const GroupsModel& source = grid.source;
        const TileRowsModel& model = grid.model;
        const QModelIndex header = model.index(0);
        QCOMPARE(header.data(TileRowsModel::HeaderItemRole).value<std::shared_ptr<Types::Base::BroadcastBaseItem>>(),
                 source.Source()->at(0)->HeaderItem);
        const QVariantMap cell = model.index(1).data(TileRowsModel::CellsRole).toList().at(1).toMap();
        QCOMPARE(cell.value(QStringLiteral("record")).value<std::shared_ptr<Types::Base::BroadcastBaseItem>>(),
                 source.Source()->at(0)->Items.at(1));
        for (const QByteArray& role : source.ItemsOf(0)->roleNames())
            QVERIFY2(cell.contains(QString::fromLatin1(role)), role.constData());
    }

    // A favourite set on an item changes the cells of its row only, and they show it.
    void anItemChangeChangesItsRow()
    {
        Grid grid({"A:5"}, 2);
        GroupsModel& source = grid.source;
        TileRowsModel& model = grid.model;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        source.Source()->at(0)->Items.at(3)->setIsFavorite(1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{TileRowsModel::CellsRole});
        const QVariantMap cell = model.index(2).data(TileRowsModel::CellsRole).toList().at(1).toMap();
        QCOMPARE(cell.value(QStringLiteral("isFavorite")).toInt(), 1);
    }

    // A new list, and a width that changes the tiles per row, rebuild the rows; a count that
    // still makes rows of one does not.
    void newListsAndWidthsRebuild()
    {
        Grid grid({"A:3"}, 3);
        GroupsModel& source = grid.source;
        TileRowsModel& model = grid.model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &TileRowsModel::countChanged);
        source.SetSource(groups({"B:1", ":2"}));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(count.size(), 1);
        QCOMPARE(describe(model), (QStringList{"header B", "B0 |", "item0 item1 |"}));
        model.setColumns(1);
        QCOMPARE(describe(model), (QStringList{"header B", "B0 |", "item0", "item1 |"}));
        QCOMPARE(reset.size(), 2);
        model.setColumns(0);
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.columns(), 0);
        source.SetSource(std::nullopt);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.itemCount(), 0);
    }

    // Headers and items count as entries in order; a row starts at its first entry, and an
    // entry is found again in the rows of another column count.
    void entriesOutlastTheColumns()
    {
        Grid grid({"A:5", "B:3"}, 2);
        TileRowsModel& model = grid.model;
        // header A | A0 A1 | A2 A3 | A4 | header B | B0 B1 | B2
        const QList<int> starts{0, 1, 3, 5, 6, 7, 9};
        for (int row = 0; row < starts.size(); ++row)
            QCOMPARE(model.entryOfRow(row), starts.at(row));
        QCOMPARE(model.entryOfRow(starts.size()), -1);
        QCOMPARE(model.rowOfEntry(4), 2);
        QCOMPARE(model.rowOfEntry(10), -1);
        QCOMPARE(model.rowOfEntry(-1), -1);
        const int entry = model.entryOfRow(5);
        model.setColumns(3);
        // header A | A0 A1 A2 | A3 A4 | header B | B0 B1 B2
        QCOMPARE(describe(model).at(model.rowOfEntry(entry)), QStringLiteral("B0 B1 B2 |"));
        QCOMPARE(describe(model).at(model.rowOfEntry(4)), QStringLiteral("A3 A4 |"));
    }

    // Groups that go before the grid leave it empty, with nothing of theirs read later.
    void groupsGoneLeaveNoRows()
    {
        TileRowsModel model;
        {
            GroupsModel source;
            source.SetSource(groups({"A:4"}));
            model.setGroups(&source);
            QCOMPARE(model.rowCount(), 3);
        }
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.itemCount(), 0);
        QVERIFY(!model.groups());
    }
};

CORVANE_TEST_MAIN(TestTileRowsModel)

#include "tst_TileRowsModel.moc"
