/*
 * Tests how the list of skins is read from JSON, shared between callers and searched by key. The
 * slots on packaged data go through the static SkinHelper getters, which all callers reach without
 * an instance, while the contract rows pass their own JSON to ParseSkinList and the result to
 * FirstDefault. Reading keeps the skins before the first faulty element and drops that element
 * with everything after it. A key that is not found leads to the default skin, but to an empty
 * resource address.
 */
#include "common/skins/SkinHelper.h"
#include "platform/package/PackageFiles.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

#include <barrier>
#include <thread>
#include <vector>

using Corvane::Common::Skins::ApplicationTheme;
using Corvane::Common::Skins::Skin;
using Corvane::Shared::SkinHelper;

Q_DECLARE_METATYPE(ApplicationTheme)

class TestSkinHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void racingFirstCallersShareOneList()
    {
        constexpr int kThreads = 8;
        std::vector<std::shared_ptr<const SkinHelper::SkinList>> seen(kThreads);
        // The barrier lets all eight threads go at once. Without it the first thread could finish
        // building the list before the last one is even created, and the race would not be tested.
        std::barrier start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // The vector already has its full size and each thread writes only its own
                // element, so no lock is needed. The joins below make the writes visible to the
                // main thread.
                seen[i] = SkinHelper::GetSkinList();
            });
        }
        for (auto& thread : threads)
            thread.join();
        // Addresses are compared, not contents: two equal lists built side by side would fail
        // here.
        for (const auto& list : seen)
            QCOMPARE(list.get(), seen.front().get());
    }

    void packagedSkins()
    {
        const auto list = SkinHelper::GetSkinList();
        QCOMPARE(list->size(), 3);
        QStringList keys;
        for (const auto& skin : *list)
            keys.append(skin->key);
        QCOMPARE(keys, (QStringList{QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("Tessaro")}));
        QCOMPARE(SkinHelper::GetDefaultSkin()->key, QStringLiteral("Light"));
        // Tessaro is a skin of its own, yet it maps to one of the two application themes, here the
        // dark one.
        QCOMPARE(SkinHelper::GetSkin(QStringLiteral("Tessaro"))->GetApplicationTheme(), ApplicationTheme::Dark);
        QCOMPARE(SkinHelper::GetSkin(QStringLiteral("Light"))->GetApplicationTheme(), ApplicationTheme::Light);
        // The key is compared exactly, never the display name.
        QCOMPARE(SkinHelper::GetSkin(QStringLiteral("light")), SkinHelper::GetDefaultSkin());
        QCOMPARE(SkinHelper::GetSkin(QStringLiteral("Nope")), SkinHelper::GetDefaultSkin());
    }

    void themeFiles()
    {
        QVERIFY(SkinHelper::GetResourceDirectory(QStringLiteral("Light")).isEmpty());
        QVERIFY(SkinHelper::GetResourceDirectory(QStringLiteral("Dark")).isEmpty());
        // The source keeps the ms-appx address, and GetResourceDirectory turns it into the qrc
        // address of the same file.
        QCOMPARE(SkinHelper::ResourceDirectorySource(QStringLiteral("Tessaro")),
                 QStringLiteral("ms-appx:///Skins/TessaroTomble.xaml"));
        QCOMPARE(SkinHelper::GetResourceDirectory(QStringLiteral("Tessaro")),
                 QUrl(QStringLiteral("qrc:/Skins/TessaroTomble.xaml")));
        QVERIFY(SkinHelper::GetResourceDirectory(QStringLiteral("Nope")).isEmpty());
        // A key that looks like a path is only looked up as a key, so it ends like the unknown one
        // above.
        QVERIFY(SkinHelper::GetResourceDirectory(QStringLiteral("../../Skins")).isEmpty());
    }

    void readingUnderTheContractRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("defaultKey");
        // The last element has no isDefault and is still read; a missing member means that the
        // skin is not the default.
        QTest::newRow("read in order") << QByteArray(
            R"([{"key":"A","isDefault":false},{"key":"B","isDefault":true},{"key":"D"}])")
                                       << QStringList{"A", "B", "D"} << "B";
        // An object is no valid key, so reading ends at the third element. A and B stay, and the
        // well-formed D behind it is lost.
        QTest::newRow("third broken") << QByteArray(
            R"([{"key":"A","isDefault":false},{"key":"B","isDefault":true},{"key":{}},{"key":"D"}])")
                                      << QStringList{"A", "B"} << "B";
        // The repeated member spoils its whole element: neither B nor C is taken, and only A from
        // before it remains.
        QTest::newRow("duplicate member stops")
            << QByteArray(R"([{"key":"A"},{"key":"B","key":"C"}])") << QStringList{"A"} << QString();
        QTest::newRow("no object stops") << QByteArray(R"([{"key":"A"},7,{"key":"C"}])") << QStringList{"A"}
                                         << QString();
        // Null is not the same as missing: this element is refused, and since it is the first, the
        // list stays empty.
        QTest::newRow("null boolean stops")
            << QByteArray(R"([{"key":"A","isDefault":null}])") << QStringList{} << QString();
        // The text "1" counts as true, so A is already marked and the later B does not replace it.
        QTest::newRow("two defaults, first wins")
            << QByteArray(R"([{"key":"A","isDefault":"1"},{"key":"B","isDefault":true}])") << QStringList{"A", "B"}
            << "A";
        // The nested unknown member is skipped whole, the number 12 becomes the key "12", and the
        // text "true" marks the default.
        QTest::newRow("any order, unknown members, number as text")
            << QByteArray(R"([{"extra":[1,{"k":2}],"requestedTheme":"Light","key":12,"isDefault":"true"}])")
            << QStringList{"12"} << "12";
        QTest::newRow("not an array") << QByteArray(R"({"key":"A"})") << QStringList{} << QString();
        // Broken JSON gives an empty list, not an exception.
        QTest::newRow("not JSON") << QByteArray("[{") << QStringList{} << QString();
    }
    void readingUnderTheContractRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, keys);
        QFETCH(QString, defaultKey);
        const auto list = SkinHelper::ParseSkinList(json);
        QStringList read;
        for (const auto& skin : list)
            read.append(skin->key);
        QCOMPARE(read, keys);
        const auto marked = SkinHelper::FirstDefault(list);
        // FirstDefault returns null when no skin is marked, as for an empty list; the rows show
        // that case as a null text.
        QCOMPARE(marked ? marked->key : QString(), defaultKey);
    }

    void applicationTheme_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<ApplicationTheme>("theme");
        QTest::newRow("Light") << "Light" << ApplicationTheme::Light;
        // Only the exact text "Light" gives the light theme; other case, null and "Dark" all end
        // in the dark one.
        QTest::newRow("lower case") << "light" << ApplicationTheme::Dark;
        QTest::newRow("null") << QString() << ApplicationTheme::Dark;
        QTest::newRow("Dark") << "Dark" << ApplicationTheme::Dark;
    }
    void applicationTheme()
    {
        QFETCH(QString, requested);
        QFETCH(ApplicationTheme, theme);
        Skin skin;
        skin.requestedTheme = requested;
        QCOMPARE(skin.GetApplicationTheme(), theme);
    }
};

CORVANE_TEST_MAIN(TestSkinHelper)
#include "tst_SkinHelper.moc"
