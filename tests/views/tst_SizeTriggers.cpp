/*
 * Checks that the window-width triggers leave one size state and one menu state active for a
 * device family and width, and that live triggers keep up with a real window. The table test
 * passes explicit values to IsActiveFor and needs no window; the other two attach triggers to a
 * QQuickWindow and resize it or load pages into it. The stored device family is shared state: one
 * test changes it, and init() puts it back to DESKTOP before every test function and data row.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "views/module/ViewsModule.h"
#include "views/triggers/size/VisualSize_0_Trigger.h"
#include "views/triggers/size/VisualSize_548_Trigger.h"
#include "views/triggers/size/VisualSize_720_Trigger.h"
#include "views/triggers/size/VisualSize_900_Trigger.h"
#include "views/triggers/size/VisualSize_Desktop_Menu_CompactInline.h"
#include "views/triggers/size/VisualSize_Desktop_Menu_CompactOverlay.h"
#include "views/triggers/size/VisualSize_Desktop_Menu_Inline.h"
#include "views/triggers/size/VisualSize_Desktop_Menu_Overlay.h"
#include "views/triggers/size/VisualSize_Phone_Menu_Trigger.h"
#include "views/triggers/size/VisualSize_Phone_Trigger.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Common::DeviceFamily;
using Corvane::Common::LocalSettings;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// A window that tells how many connections its width signal has.
class CountingWindow : public QQuickWindow {
public:
    // receivers() is protected in QObject, hence the subclass. The result counts connections from
    // anyone, Qt included, so the test compares it with a baseline rather than a fixed number.
    int widthReceivers() const { return receivers(SIGNAL(widthChanged(int))); }
};

// The two containers run in parallel: names[i] labels triggers[i], so both need the same length
// and order.
struct Family {
    std::vector<std::unique_ptr<WindowWidthTrigger>> triggers;
    QStringList names;

    QString activeFor(DeviceFamily family, double width) const
    {
        // Collects every active trigger instead of stopping at the first. An overlap at 720 would
        // give "548+720" and a gap an empty string, and neither equals the single name a row
        // expects.
        QStringList active;
        for (size_t i = 0; i < triggers.size(); ++i) {
            if (triggers[i]->IsActiveFor(family, width))
                active << names[qsizetype(i)];
        }
        return active.join(QLatin1Char('+'));
    }
};

Family sizeFamily()
{
    Family family;
    family.triggers.push_back(std::make_unique<VisualSize_Phone_Trigger>());
    family.triggers.push_back(std::make_unique<VisualSize_0_Trigger>());
    family.triggers.push_back(std::make_unique<VisualSize_548_Trigger>());
    family.triggers.push_back(std::make_unique<VisualSize_720_Trigger>());
    family.triggers.push_back(std::make_unique<VisualSize_900_Trigger>());
    // Must follow the push order above, since activeFor pairs the two by index.
    family.names = {QStringLiteral("phone"), QStringLiteral("0"), QStringLiteral("548"), QStringLiteral("720"), QStringLiteral("900")};
    return family;
}

Family menuFamily()
{
    Family family;
    family.triggers.push_back(std::make_unique<VisualSize_Phone_Menu_Trigger>());
    family.triggers.push_back(std::make_unique<VisualSize_Desktop_Menu_Overlay>());
    family.triggers.push_back(std::make_unique<VisualSize_Desktop_Menu_CompactOverlay>());
    family.triggers.push_back(std::make_unique<VisualSize_Desktop_Menu_CompactInline>());
    family.triggers.push_back(std::make_unique<VisualSize_Desktop_Menu_Inline>());
    family.names = {QStringLiteral("phone"), QStringLiteral("overlay"), QStringLiteral("compactOverlay"), QStringLiteral("compactInline"),
                    QStringLiteral("inline")};
    return family;
}

} // namespace

class TestSizeTriggers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewsModule::registerTypes(); }
    void init() { LocalSettings::SetDeviceFamily(DeviceFamily::DESKTOP); }

    // Rows sit around each threshold. Sizes change at 548, 720 and 900, menus at 548, 820 and 900,
    // so going from 719 to 720 moves only the size and from 819 to 820 only the menu.
    void exactlyOneStatePerFamily_data()
    {
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("menu");
        QTest::newRow("547.9") << DeviceFamily::DESKTOP << 547.9 << "0" << "overlay";
        QTest::newRow("548") << DeviceFamily::DESKTOP << 548.0 << "548" << "compactOverlay";
        QTest::newRow("719") << DeviceFamily::DESKTOP << 719.0 << "548" << "compactOverlay";
        QTest::newRow("720") << DeviceFamily::DESKTOP << 720.0 << "720" << "compactOverlay";
        QTest::newRow("819") << DeviceFamily::DESKTOP << 819.0 << "720" << "compactOverlay";
        QTest::newRow("820") << DeviceFamily::DESKTOP << 820.0 << "720" << "compactInline";
        QTest::newRow("899") << DeviceFamily::DESKTOP << 899.0 << "720" << "compactInline";
        QTest::newRow("900") << DeviceFamily::DESKTOP << 900.0 << "900" << "inline";
        QTest::newRow("unknown family: the widths decide") << DeviceFamily::UNKNOWN << 0.0 << "0" << "overlay";
        QTest::newRow("MOBILE narrow") << DeviceFamily::MOBILE << 300.0 << "phone" << "phone";
        QTest::newRow("MOBILE wide") << DeviceFamily::MOBILE << 1280.0 << "phone" << "phone";
    }
    void exactlyOneStatePerFamily()
    {
        QFETCH(DeviceFamily, family);
        QFETCH(double, width);
        QFETCH(QString, size);
        QFETCH(QString, menu);
        QCOMPARE(sizeFamily().activeFor(family, width), size);
        QCOMPARE(menuFamily().activeFor(family, width), menu);
    }

    void followsTheWindowWidth()
    {
        // Declared before the triggers, so it is destroyed after them. Width 700 lies in the 548
        // to 719 range.
        QQuickWindow window;
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VisualSize_548_Trigger narrow;
        VisualSize_720_Trigger wide;
        narrow.setWindow(&window);
        wide.setWindow(&window);
        // Read straight after setWindow with no resize in between: attaching alone must settle the
        // state.
        QVERIFY(narrow.active());
        QVERIFY(!wide.active());
        window.resize(760, 400);
        // The platform may apply a resize later, so the width is polled before the triggers are
        // judged.
        QTRY_COMPARE(window.width(), 760);
        QTRY_VERIFY(wide.active());
        QVERIFY(!narrow.active());
        // The stored family is read at the next evaluation only.
        LocalSettings::SetDeviceFamily(DeviceFamily::MOBILE);
        QVERIFY(wide.active());
        // 780 is still in the 720 to 899 range, so the width alone would keep this trigger active;
        // the changed family is what switches it off.
        window.resize(780, 400);
        QTRY_VERIFY(!wide.active());
    }

    void pageLoadsLeaveTheWindowFlat()
    {
        CountingWindow window;
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQmlEngine engine;
        ViewsModule::prepareEngine(engine);
        QQmlComponent page(&engine);
        page.setData("import QtQuick\nimport Corvane.Views\nItem {\n"
                     "  VisualSize_548_Trigger { id: a }\n  VisualSize_Desktop_Menu_Inline { id: b }\n"
                     "  property bool narrow: a.active\n}\n",
                     QUrl(QStringLiteral("qrc:/page.qml")));
        QVERIFY2(page.isReady(), qPrintable(page.errorString()));
        const int before = window.widthReceivers();
        for (int i = 0; i < 5; ++i) {
            // Creation is split so that the item already sits in the window when completeCreate
            // runs. The unique_ptr owns the item; setParentItem sets only the visual parent.
            std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(page.beginCreate(engine.rootContext())));
            QVERIFY(item);
            item->setParentItem(window.contentItem());
            page.completeCreate();
            QVERIFY(item->property("narrow").toBool());
            // One connection for each of the page's two triggers. Each round's item is deleted at
            // the end of the loop body, so the fifth round also sees before + 2, not before + 10.
            QCOMPARE(window.widthReceivers(), before + 2);
        }
        QCOMPARE(window.widthReceivers(), before);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSizeTriggers)
#include "tst_SizeTriggers.moc"
