/*
 * Pins down which template key, container style, cell span, margin and header border are chosen
 * for an item from its type, style word, device family and working mode. The data slots pair items
 * with expected results and the matching slots pass them straight to the static selectors. A
 * further case gathers the keys the selectors return and looks them up in the catalog and in the
 * chooser QML, so a key changed in one place alone fails. The model case takes family and mode
 * from process-wide settings instead of arguments.
 */
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "views/attached/Thickness.h"
#include "views/converters/FromHeaderGroupTypeToBorderForm.h"
#include "views/selectors/ItemSelectionModel.h"
#include "views/selectors/ListItemTemplateSelector.h"
#include "views/selectors/TemplateCatalog.h"
#include "views/selectors/TileItemTemplateSelector.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

using namespace Corvane::Views;
using namespace Corvane::Types;
using Corvane::Common::AppWorkingMode;
using Corvane::Common::DeviceFamily;
using Item = std::shared_ptr<Base::BroadcastBaseItem>;

// Runs during static initialisation, so the home is already replaced when a case first touches
// `LocalSettings`.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Returns the item as a pointer to its base class, as the selectors take it, so they have to find
// the concrete type at run time. The shared pointer also lets an item travel through a test data
// column and stay alive there.
template <typename T> Item make(const QString& style = QString())
{
    auto item = std::make_shared<T>();
    item->customStyle = style;
    return item;
}

// Writes through `file`, so it relies on the item's constructor having created that object. The
// rows below expect types 1 and 2 to be recorded streams and type 3 a downloaded episode.
Item local(qint32 fileType)
{
    auto item = std::make_shared<Local::BroadcastLocalListItem>();
    item->file->fileType = fileType;
    return item;
}

// The two margins differ so that a mix-up of the families shows in the comparison.
const Thickness desktopMargin{4, 4, 4, 4};
const Thickness phoneMargin{2, 2, 2, 2};

} // namespace

class TestSelectors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The style word changes the outcome for stations: "small" gives the shared `General_FakeItem`
    // in one cell, "large" gives 2 x 2 cells, and no word gives the family's own template in one
    // cell.
    void tiles_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<AppWorkingMode>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        const auto D = DeviceFamily::DESKTOP;
        const auto P = DeviceFamily::MOBILE;
        const auto on = AppWorkingMode::ONLINE;
        const auto off = AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        const QString tile = QStringLiteral("GridViewItem_SpacedTileItemTemplate_");
        QTest::newRow("small station: fake item, one cell") << make<Radio::BroadcastRadioListItem>("small") << D << on << tile + "General_FakeItem" << 1 << 1;
        QTest::newRow("large station on a desktop spans 2 x 2") << make<Radio::BroadcastRadioListItem>("large") << D << on << tile + "Desktop_RadioItem" << 2 << 2;
        // Written out in full because the large phone tile has a prefix of its own,
        // `SpacedLargeTileItemTemplate`, which `tile` does not cover. On a desktop the large
        // station keeps the common prefix and changes its span alone.
        QTest::newRow("large station on a phone") << make<Radio::BroadcastRadioListItem>("large") << P << on
                                                  << "GridViewItem_SpacedLargeTileItemTemplate_Phone_RadioItem" << 2 << 2;
        QTest::newRow("small podcast") << make<Podcast::Podcast::BroadcastPodcastPodcastListItem>("small") << P << on << tile + "General_FakeItem" << 1 << 1;
        QTest::newRow("episode") << make<Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>() << P << on << tile + "General_EpisodeItem" << 1 << 1;
        // The key must name the pinned template, so a selector has to test for the pinned type
        // before any label test that would match it too.
        QTest::newRow("pinned before label") << make<Base::BroadcastPinnedItem>() << D << on << tile + "Desktop_PinnedItem" << 1 << 1;
        QTest::newRow("favourite") << make<Base::BroadcastFavListItem>() << P << on << tile + "Phone_FavoriteItem" << 1 << 1;
        // The word "recordinghome" widens a label: 2 columns on a desktop even when offline, 2 on
        // a phone online and 3 on a phone offline. The height stays one row, and the word
        // "podcasthome" leaves the label at one column.
        QTest::newRow("recordinghome on a desktop") << make<Base::BroadcastLabelItem>("recordinghome") << D << off << tile + "Desktop_LabelItem" << 2 << 1;
        QTest::newRow("recordinghome on a phone offline spans 3") << make<Base::BroadcastLabelItem>("recordinghome") << P << off << tile + "Phone_LabelItem" << 3 << 1;
        QTest::newRow("recordinghome on a phone online spans 2") << make<Base::BroadcastLabelItem>("recordinghome") << P << on << tile + "Phone_LabelItem" << 2 << 1;
        QTest::newRow("another word spans one") << make<Base::BroadcastLabelItem>("podcasthome") << D << on << tile + "Desktop_LabelItem" << 1 << 1;
        QTest::newRow("unknown item on a desktop") << make<Base::BroadcastBaseItem>() << D << on << tile + "General_UnknownItem" << 1 << 1;
        QTest::newRow("unknown item on a phone") << make<Base::BroadcastBaseItem>() << P << on << tile + "Phone_UnknownItem" << 1 << 1;
        // Any family other than MOBILE is expected to get the desktop margin in the slot below, so
        // this row checks the fallback for both key and margin.
        QTest::newRow("an unknown family is a desktop") << make<Radio::BroadcastRadioListItem>() << DeviceFamily::UNKNOWN << on << tile + "Desktop_RadioItem" << 1 << 1;
    }
    void tiles()
    {
        QFETCH(Item, item);
        QFETCH(DeviceFamily, family);
        QFETCH(AppWorkingMode, mode);
        QFETCH(QString, key);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // `Select` gets a raw pointer; the fetched `item` keeps the object alive for the call.
        const TileSelection selection = TileItemTemplateSelector::Select(item.get(), family, mode, desktopMargin, phoneMargin);
        QCOMPARE(selection.templateKey, key);
        QCOMPARE(selection.columnSpan, columns);
        QCOMPARE(selection.rowSpan, rows);
        QCOMPARE(selection.margin, family == DeviceFamily::MOBILE ? phoneMargin : desktopMargin);
    }

    // Template and container style are listed separately because they vary independently. An
    // episode, for example, has a `General_` template but a `Desktop_` container style.
    void lists_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("style");
        const auto D = DeviceFamily::DESKTOP;
        const auto P = DeviceFamily::MOBILE;
        const QString row = QStringLiteral("ListViewItem_ListItemTemplate_");
        QTest::newRow("station") << make<Radio::BroadcastRadioListItem>() << P << row + "Phone_RadioItem" << "Style_ListViewItem_Phone_RegularListItem";
        QTest::newRow("pinned is not drawn as a label") << make<Base::BroadcastPinnedItem>() << D << row + "Desktop_PinnedItem"
                                                        << "Style_ListViewItem_Desktop_NavigationItem";
        // The category type has no template of its own here: it is expected to fall under the
        // label one, with the navigation style.
        QTest::newRow("category is a label") << make<Podcast::Podcast::BroadcastPodcastCategoryItem>() << D << row + "Desktop_LabelItem"
                                             << "Style_ListViewItem_Desktop_NavigationItem";
        QTest::newRow("episode") << make<Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>() << D << row + "General_EpisodeItem"
                                 << "Style_ListViewItem_Desktop_RegularListItem";
        // The same kind of recording gets the navigation style on a phone and the regular one on a
        // desktop. The two rows use file types 1 and 2, so between them both recording types are
        // covered.
        QTest::newRow("local recording on a phone navigates") << local(1) << P << row + "Phone_RecordedStreamItem"
                                                              << "Style_ListViewItem_Phone_NavigationItem";
        QTest::newRow("local recording on a desktop is regular") << local(2) << D << row + "Desktop_RecordedStreamItem"
                                                                 << "Style_ListViewItem_Desktop_RegularListItem";
        QTest::newRow("downloaded episode") << local(3) << D << row + "Desktop_DownloadedEpisodeItem" << "Style_ListViewItem_Desktop_RegularListItem";
        // Unlike the tiles, where a phone has its own `Phone_UnknownItem`, a list shows the
        // `General_` template for an unknown item on a phone. The container style still follows
        // the family.
        QTest::newRow("anything else") << make<Base::BroadcastBaseItem>() << P << row + "General_UnknownItem" << "Style_ListViewItem_Phone_NavigationItem";
    }
    void lists()
    {
        QFETCH(Item, item);
        QFETCH(DeviceFamily, family);
        QFETCH(QString, key);
        QFETCH(QString, style);
        QCOMPARE(ListItemTemplateSelector::SelectTemplate(item.get(), family), key);
        QCOMPARE(ListItemTemplateSelector::SelectContainerStyle(item.get(), family), style);
    }

    // `headerType` is the number behind `HeaderGroupType`; -1 stands for a group whose header item
    // is never set. An empty expected string means that no style is chosen.
    void groupStyles_data()
    {
        QTest::addColumn<bool>("isGroup");
        QTest::addColumn<int>("headerType");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("phone");
        QTest::newRow("no group") << false << 0 << "Desktop_Header_Group_Style_Empty" << "Phone_Header_Group_Style_Empty";
        QTest::newRow("header with both lines") << true << 1 << "Desktop_Header_Group_Style" << "Phone_Header_Group_Style";
        QTest::newRow("empty space") << true << 4 << "Desktop_Header_Group_Style_Empty" << "Phone_Header_Group_Style_Empty";
        // The families part ways here: a desktop gets no style key for type 7, while a phone gets
        // its empty header style.
        QTest::newRow("header group 7") << true << 7 << "" << "Phone_Header_Group_Style_Empty";
        QTest::newRow("group without header item") << true << -1 << "" << "";
    }
    void groupStyles()
    {
        QFETCH(bool, isGroup);
        QFETCH(int, headerType);
        QFETCH(QString, desktop);
        QFETCH(QString, phone);
        auto header = std::make_shared<Base::BroadcastBaseItem>();
        header->headerGroupType = static_cast<Corvane::Common::HeaderGroupType>(headerType);
        auto group = std::make_shared<Corvane::ViewModel::BroadcastHomeGroupStructure>();
        // A negative number is not assigned as a type: the group keeps the header item it was
        // constructed with.
        if (headerType >= 0)
            group->HeaderItem = header;
        // What is not a group: a plain item, as a flat list hands over.
        const QVariant value = isGroup ? QVariant::fromValue(group) : QVariant::fromValue(header);
        // Both families are asked about the same value, so one row covers the pair.
        QCOMPARE(ListItemTemplateSelector::SelectGroupStyle(value, DeviceFamily::DESKTOP), desktop);
        QCOMPARE(ListItemTemplateSelector::SelectGroupStyle(value, DeviceFamily::MOBILE), phone);
    }

    // The lines under and above a home group's header follow its header item's type.
    void groupHeaderBorders_data()
    {
        // The four numbers run left, top, right, bottom: {0, 1, 0, 1} is a line above and one
        // below, and {0, 0, 0, 1} is the lower line alone. Types without a line, unknown ones
        // included, give zero on all sides.
        QTest::addColumn<int>("headerType");
        QTest::addColumn<Thickness>("border");
        QTest::newRow("both lines") << 1 << Thickness{0, 1, 0, 1};
        QTest::newRow("top line") << 2 << Thickness{0, 1, 0, 0};
        QTest::newRow("bottom line") << 3 << Thickness{0, 0, 0, 1};
        QTest::newRow("no line") << 0 << Thickness{};
        QTest::newRow("empty space") << 4 << Thickness{};
        QTest::newRow("an unknown type") << 9 << Thickness{};
        QTest::newRow("a group without header item") << -1 << Thickness{};
    }
    void groupHeaderBorders()
    {
        QFETCH(int, headerType);
        QFETCH(Thickness, border);
        auto group = std::make_shared<Corvane::ViewModel::BroadcastHomeGroupStructure>();
        // The guard keeps the header item unset for the -1 row, so the converter also meets a
        // group it cannot read a type from.
        if (headerType >= 0) {
            group->HeaderItem = std::make_shared<Base::BroadcastBaseItem>();
            group->HeaderItem->headerGroupType = static_cast<Corvane::Common::HeaderGroupType>(headerType);
        }
        const FromHeaderGroupTypeToBorderForm converter;
        QCOMPARE(converter.Convert(QVariant::fromValue(group), {}).value<Thickness>(), border);
        // The converter accepts the group and not its header item: handing over the item itself
        // gives no border, even when its type would draw lines. In the -1 row this passes on the
        // unset pointer, and the next check an invalid variant; both must give zero thickness.
        QCOMPARE(converter.Convert(QVariant::fromValue(group->HeaderItem), {}).value<Thickness>(), Thickness{});
        QCOMPARE(converter.Convert(QVariant(), {}).value<Thickness>(), Thickness{});
    }

    // The first check uses the crumb as constructed, the other two after `navigationURL` has been
    // assigned. The result also depends on the page name: `episodePage` gives no key with the same
    // crumb that is enabled on `podcastPage`.
    void breadcrumbs()
    {
        Base::BroadcastBreadcrumb crumb;
        QCOMPARE(ListItemTemplateSelector::SelectBreadcrumb(QStringLiteral("radioPage"), crumb), QStringLiteral("DisabledBreadcrumb"));
        crumb.navigationURL = QStringLiteral("");
        QCOMPARE(ListItemTemplateSelector::SelectBreadcrumb(QStringLiteral("podcastPage"), crumb), QStringLiteral("EnabledBreadcrumb"));
        QCOMPARE(ListItemTemplateSelector::SelectBreadcrumb(QStringLiteral("episodePage"), crumb), QString());
    }

    // Gathers keys by running the selectors rather than from a fixed list, so a key they start to
    // return for these items is checked without editing this case. Eleven items, two families and
    // two selectors give 44 keys; with the two breadcrumbs and four downloading keys added by hand
    // that makes 50. Repeats do no harm, since a key is only looked up.
    void everyKeyHasItsTemplate()
    {
        QStringList keys = {QStringLiteral("EnabledBreadcrumb"), QStringLiteral("DisabledBreadcrumb")};
        // The items are picked to reach the different branches: three style words for a station,
        // and local files of types 1 and 3. A new item type has to be added here to be covered.
        const QList<Item> items = {make<Radio::BroadcastRadioListItem>(), make<Radio::BroadcastRadioListItem>("small"),
                                   make<Radio::BroadcastRadioListItem>("large"), make<Podcast::Podcast::BroadcastPodcastPodcastListItem>(),
                                   make<Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(), make<Base::BroadcastPinnedItem>(),
                                   make<Base::BroadcastFavListItem>(), make<Base::BroadcastLabelItem>(), make<Base::BroadcastBaseItem>(),
                                   local(1), local(3)};
        for (const auto family : {DeviceFamily::DESKTOP, DeviceFamily::MOBILE}) {
            for (const auto& item : items) {
                keys << TileItemTemplateSelector::Select(item.get(), family, AppWorkingMode::ONLINE, {}, {}).templateKey;
                keys << ListItemTemplateSelector::SelectTemplate(item.get(), family);
            }
            // None of the items above is a downloading one, so these keys are named directly. The
            // tile key is the desktop one in both passes; the list key follows the family.
            keys << QStringLiteral("GridViewItem_SpacedTileItemTemplate_Desktop_DownloadingItem")
                 << (family == DeviceFamily::MOBILE ? QStringLiteral("ListViewItem_ListItemTemplate_Phone_DownloadingItem")
                                                    : QStringLiteral("ListViewItem_ListItemTemplate_Desktop_DownloadingItem"));
        }
        for (const auto& key : keys)
            QVERIFY2(TemplateCatalog::Has(key), qPrintable(key));
        // The choosers offer every template.
        for (const auto& chooser : {QStringLiteral(":/qt/qml/Corvane/Views/qml/controls/TileChooser.qml"),
                                    QStringLiteral(":/qt/qml/Corvane/Views/qml/controls/RowChooser.qml")}) {
            // The chooser is read as text from the Qt resources, not loaded as QML, so this works
            // without an engine.
            QFile file(chooser);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto& key : keys) {
                // Tile keys belong in the tile chooser and list keys in the row chooser. The
                // breadcrumb keys start with neither prefix, so they are checked against the
                // catalog alone. The quotes in the search make the whole key match, not just part
                // of a longer one.
                if (key.startsWith(chooser.contains(u"Tile") ? u"GridViewItem_" : u"ListViewItem_"))
                    QVERIFY2(text.contains(QLatin1Char('"') + key + QLatin1Char('"')), qPrintable(key));
            }
        }
    }

    // The prefix of the missing key decides which unknown template replaces it, so a tile never
    // gets a list row's template. The capture is set up before the first call so that it sees the
    // first report.
    void keyWithoutTemplateGivesUnknownOnce()
    {
        Corvane::Tests::DiagnosticCapture capture;
        QCOMPARE(TemplateCatalog::OrUnknown(QStringLiteral("GridViewItem_SpacedTileItemTemplate_Nowhere")),
                 QStringLiteral("GridViewItem_SpacedTileItemTemplate_General_UnknownItem"));
        QCOMPARE(TemplateCatalog::OrUnknown(QStringLiteral("GridViewItem_SpacedTileItemTemplate_Nowhere")),
                 QStringLiteral("GridViewItem_SpacedTileItemTemplate_General_UnknownItem"));
        QCOMPARE(TemplateCatalog::OrUnknown(QStringLiteral("ListViewItem_ListItemTemplate_Nowhere")),
                 QStringLiteral("ListViewItem_ListItemTemplate_General_UnknownItem"));
        // Three calls but two distinct keys: the repeated tile key is reported once. `OrUnknown`
        // is static, so the made-up keys should stay unique to this case; an earlier use of one
        // could already have spent its report.
        QCOMPARE(capture.shortTexts().size(), 2);
    }

    // Runs a label through `ItemSelectionModel` and expects the same decisions as the direct
    // calls, here with family and mode taken from global state. Both are set first because `data`
    // depends on them.
    void modelAddsTheDecisions()
    {
        Corvane::Common::LocalSettings::SetDeviceFamily(DeviceFamily::MOBILE);
        Corvane::Common::HouseKeeper::ApplicationWorkingMode = AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS;
        QStandardItemModel source;
        // The item travels under the role named "item". The source's own "display" role must still
        // be readable through the selection model, which is checked below.
        source.setItemRoleNames({{Qt::DisplayRole, "display"}, {Qt::UserRole, "item"}});
        auto* row = new QStandardItem(QStringLiteral("Recordings"));
        row->setData(QVariant::fromValue(make<Base::BroadcastLabelItem>("recordinghome")), Qt::UserRole);
        // `appendRow` hands the row to the source model, which deletes it; it must not be deleted
        // here.
        source.appendRow(row);
        ItemSelectionModel model;
        model.setSource(&source);
        // Role numbers are looked up by name, so the case does not depend on which numbers the
        // model gives to the roles it adds.
        const auto roles = model.roleNames();
        const QModelIndex index = model.index(0, 0);
        QCOMPARE(model.data(index, roles.key("templateKey")).toString(), QStringLiteral("GridViewItem_SpacedTileItemTemplate_Phone_LabelItem"));
        // Three columns as for a phone offline in the tile rows, although the cause here is a
        // server problem and not the internet.
        QCOMPARE(model.data(index, roles.key("columnSpan")).toInt(), 3);
        QCOMPARE(model.data(index, roles.key("rowSpan")).toInt(), 1);
        QCOMPARE(model.data(index, roles.key("display")).toString(), QStringLiteral("Recordings"));
        // Read at each request: a change of the working mode reaches rows realised later.
        Corvane::Common::HouseKeeper::ApplicationWorkingMode = AppWorkingMode::ONLINE;
        QCOMPARE(model.data(index, roles.key("columnSpan")).toInt(), 2);
        // The model starts out with tile decisions. After this call the same `templateKey` role
        // answers with the list key, for the same row and index.
        model.setTiles(false);
        QCOMPARE(model.data(index, roles.key("containerStyleKey")).toString(), QStringLiteral("Style_ListViewItem_Phone_NavigationItem"));
        QCOMPARE(model.data(index, roles.key("templateKey")).toString(), QStringLiteral("ListViewItem_ListItemTemplate_Phone_LabelItem"));
    }
};

// The plain main is enough: no window or QML engine is created here.
CORVANE_TEST_MAIN(TestSelectors)
#include "tst_Selectors.moc"
