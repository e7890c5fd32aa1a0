/*
 * Checks how the size module turns a page's width into width classes, columns and tile sizes, and
 * when it does so. Activation loads the tile sizes for the device family, SetPage then measures
 * the page at once, and a later resize starts a timer whose tick recalculates and reloads once the
 * size has been quiet long enough. The tests take these steps in that order, with a scripted page
 * and a clock moved by hand, so the delay is never waited out in real time. Expected values are
 * computed from the constants below, which the last test ties to the packaged metrics.
 */
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"
#include "tests/helpers/RecordingNavigationViewModels.h"
#include "tests/helpers/ScriptedPageHost.h"
#include "tests/helpers/ScriptedWindowState.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/size/SizeMetrics.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace Corvane;
using Common::SizeRanges;
using Platform::Clock;
using Platform::FixedClock;
using Tests::ScriptedPageHost;
using ViewModel::CorvaneViewModel;
using ViewModel::Modules::Size::SizeControllerModule;
using ViewModel::Modules::Size::SizeMetrics;

// Initialised before main() runs, so the call comes ahead of the settings that init() writes.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The packaged metrics the expectations below are computed from.
constexpr double kPadding = 12 + 12;
// Left plus right margin of the toolbar. Its top and bottom margins are 0 and play no part in a
// width.
constexpr double kToolbar = 8 + 8;
// The tile together with its margin, so whole columns are the panel width divided by this: 976 /
// 158 gives 6.
constexpr double kDesktopTileWidth = 158;
constexpr double kDesktopTileHeight = 208;

// Finds the timer by its object name. findChild gives a null pointer when no child has that name,
// so renaming the timer in the module breaks the tests that go through here.
QTimer* timerOf(const SizeControllerModule& module)
{
    return module.findChild<QTimer*>(QStringLiteral("dispatcherTimer"));
}

} // namespace

class TestSizeControllerModule : public QObject {
    Q_OBJECT

    FixedClock m_clock;
    // Built anew in init() and destroyed in cleanup(), so no module state passes from one test to
    // the next.
    std::unique_ptr<CorvaneViewModel> m_vm;
    // Shared with the navigation controller, so the log can be read here while the controller
    // works with the same object.
    std::shared_ptr<Tests::RecordingNavigationViewModels> m_views;
    // Belongs to the fixture and outlives each view model. init() resets its name and size, and
    // cleanup() detaches it.
    ScriptedPageHost m_page;

    SizeControllerModule& size() { return *m_vm->SizeController(); }
    // Counts the log lines that contain the text, so other entries in the log do not disturb the
    // result.
    int refreshesOf(const QString& name) const
    {
        return static_cast<int>(m_views->log->filter(name + QStringLiteral("#1 RefreshPage")).size());
    }

    // Lets the resize timer fire now, whatever its interval.
    void tickNow() { timerOf(size())->start(0); }

private Q_SLOTS:
    // The clock, device family and layout are set before the view model is built, so nothing in it
    // starts from what an earlier test left in these globals.
    void init()
    {
        Clock::setCurrent(&m_clock);
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::ONLINE;
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        m_vm = std::make_unique<CorvaneViewModel>();
        m_views = std::make_shared<Tests::RecordingNavigationViewModels>();
        // The recording factory goes in before the navigation module is activated, so the pages it
        // works with are the ones that write to the log.
        m_vm->NavigationController()->SetViewModelFactory(m_views);
        m_vm->NavigationController()->ActivateModule(*m_vm);
        m_page.name = QStringLiteral("dashboardPage");
        // A page of 0 by 0 counts as not measured yet. Tests that need a size set one themselves.
        m_page.width = 0;
        m_page.height = 0;
    }

    void cleanup()
    {
        // The page is detached while the module still exists, so no size handler is left on m_page
        // for the next test.
        size().SetPage(nullptr);
        m_vm.reset();
        // Put back after the view model is gone, so that lives its whole life on the test clock.
        Clock::setCurrent(nullptr);
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
    }

    // Only the navigation module has been activated here, so these are the size module's values
    // from construction: no tile size yet, and -1 for the columns because there is no page.
    void constructedState()
    {
        QCOMPARE(size().Ranges(), SizeRanges::EQUAL_OR_MORE_THEN_900);
        QCOMPARE(size().SearchMaxWidth(), 200);
        QCOMPARE(size().TitleMaxWidth(), 200);
        QCOMPARE(size().TileSize(), 0);
        QCOMPARE(size().GetActualColumnNumber(), -1);
        QVERIFY(size().ServerGridViewSizes() != size().LocalGridViewSizes());
        QVERIFY(!timerOf(size())->isActive());
    }

    // Desktop tiles from the packaged metrics, both grids alike but separate; no timer runs and
    // nothing is recalculated without a size change.
    void activationReadsTheMetrics()
    {
        size().ActivateModule(*m_vm);
        QCOMPARE(size().TileSize(), int(kDesktopTileWidth));
        for (auto* sizes : {size().ServerGridViewSizes(), size().LocalGridViewSizes()}) {
            QCOMPARE(sizes->GridViewItemMaxWidth(), kDesktopTileWidth);
            QCOMPARE(sizes->GridViewItemMaxHeight(), kDesktopTileHeight);
        }
        // Writing to one model and reading the other shows that they share no data, although
        // activation filled them alike.
        size().ServerGridViewSizes()->SetGridViewItemMaxWidth(1);
        QCOMPARE(size().LocalGridViewSizes()->GridViewItemMaxWidth(), kDesktopTileWidth);
        QVERIFY(!timerOf(size())->isActive());
        QCOMPARE(refreshesOf(QStringLiteral("dashboard")), 0);
    }

    // Each limit is tested on both sides. Below 548 the title gets what the toolbar margin and the
    // fixed 192 and 48 leave: 547 - 16 - 192 - 48 = 291. From 548 on it is 200.
    void widthClasses_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<SizeRanges>("range");
        QTest::addColumn<int>("titleWidth");
        QTest::newRow("547 is the narrowest class; the title follows the window")
            << 547.0 << SizeRanges::EQUAL_OR_MORE_THEN_0 << int(547 - kToolbar - 192 - 48);
        QTest::newRow("548 starts the next class; title and search are 200")
            << 548.0 << SizeRanges::EQUAL_OR_MORE_THEN_548 << 200;
        QTest::newRow("719 stays in it") << 719.0 << SizeRanges::EQUAL_OR_MORE_THEN_548 << 200;
        QTest::newRow("720 starts the next") << 720.0 << SizeRanges::EQUAL_OR_MORE_THEN_720 << 200;
        QTest::newRow("899 stays in it") << 899.0 << SizeRanges::EQUAL_OR_MORE_THEN_720 << 200;
        QTest::newRow("900 is the widest class") << 900.0 << SizeRanges::EQUAL_OR_MORE_THEN_900 << 200;
        // 400.7 - 16 - 192 - 48 = 144.7, which is cut to 144 and not rounded to 145.
        QTest::newRow("a fraction of the title width is dropped")
            << 400.7 << SizeRanges::EQUAL_OR_MORE_THEN_0 << int(400.7 - kToolbar - 192 - 48);
    }

    void widthClasses()
    {
        QFETCH(double, width);
        QFETCH(SizeRanges, range);
        QFETCH(int, titleWidth);
        size().ActivateModule(*m_vm);
        // The search width is 200 from construction, so it is moved away first. Otherwise the
        // check for 200 would pass even if SetPage never wrote it.
        size().SetSearchMaxWidth(320);
        m_page.width = width;
        m_page.height = 600;
        // The size was assigned without resize(), so the values below come from SetPage itself,
        // with no tick in between.
        size().SetPage(&m_page);
        QCOMPARE(size().Ranges(), range);
        QCOMPARE(size().TitleMaxWidth(), titleWidth);
        QCOMPARE(size().SearchMaxWidth(), 200);
        const double panel = width - kPadding;
        QCOMPARE(size().CurrentPanelWidth(), panel);
        // Part columns are dropped: a width of 900 leaves a panel of 876, and 876 / 158 = 5.5
        // gives 5.
        QCOMPARE(size().CurrentColumnsNumber(), int(panel / int(kDesktopTileWidth)));
        QCOMPARE(size().GetActualColumnNumber(), int(panel / int(kDesktopTileWidth)));
        QCOMPARE(size().ServerGridViewSizes()->GridViewMaxWidth(), panel);
        QCOMPARE(size().LocalGridViewSizes()->GridViewMaxWidth(), panel);
        QCOMPARE(size().CurrentTileWidth(), kDesktopTileWidth);
        // Registering a page reloads nothing.
        QCOMPARE(refreshesOf(QStringLiteral("dashboard")), 0);
    }

    // Two widths from opposite ends of the desktop classes, to show that neither the column count
    // nor the title rule depends on the class on a phone.
    void phoneHasThreeSquareColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("narrow") << 320.0;
        QTest::newRow("wide") << 1000.0;
    }

    void phoneHasThreeSquareColumns()
    {
        QFETCH(double, width);
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::MOBILE);
        size().ActivateModule(*m_vm);
        // The packaged phone size, read at activation. The grid models get a size computed from
        // the page once one is set.
        QCOMPARE(size().TileSize(), 124);
        m_page.width = width;
        m_page.height = 700;
        size().SetPage(&m_page);
        QCOMPARE(size().CurrentColumnsNumber(), 3);
        // The panel is split in three and the fraction dropped: (320 - 24) / 3 = 98.67 gives 98,
        // and (1000 - 24) / 3 = 325.33 gives 325. The same number serves as height, which keeps
        // the tiles square.
        const double tile = double(int((width - kPadding) / 3));
        QCOMPARE(size().ServerGridViewSizes()->GridViewItemMaxWidth(), tile);
        QCOMPARE(size().ServerGridViewSizes()->GridViewItemMaxHeight(), tile);
        QCOMPARE(size().LocalGridViewSizes()->GridViewItemMaxHeight(), tile);
        // The title follows the window at 1000 too, giving 744, where a desktop page of that width
        // would have 200.
        QCOMPARE(size().TitleMaxWidth(), int(width - kToolbar - 192 - 48));
    }

    // Five size changes 100 ms apart end in one recalculation and one reload, 500 ms after the
    // last; a tick before that waits for the rest of the time.
    void resizeBurstRecalculatesOnce()
    {
        size().ActivateModule(*m_vm);
        m_page.width = 1000;
        m_page.height = 700;
        size().SetPage(&m_page);
        // Created after SetPage, so the width published when the page was registered is not
        // counted.
        QSignalSpy published(size().ServerGridViewSizes(), &ViewModel::GridViewSizesModel::gridViewMaxWidthChanged);
        // The widths run from 1040 to 1200. The clock also moves after the last resize, so 100 ms
        // of the quiet time have passed when the loop ends.
        for (int i = 1; i <= 5; ++i) {
            m_page.resize(1000 + 40 * i, 700);
            m_clock.advanceMs(100);
        }
        QVERIFY(timerOf(size())->isActive());
        tickNow();
        // tickNow() left the interval at 0, so 400 can only come from the tick itself: 500 ms less
        // the 100 already passed. The timer fires from the event loop, hence the retrying check.
        QTRY_COMPARE(timerOf(size())->interval(), 400);
        QVERIFY(published.isEmpty());
        QCOMPARE(refreshesOf(QStringLiteral("dashboard")), 0);

        // Brings the time since the last resize to exactly 500 ms, which is enough for the
        // recalculation.
        m_clock.advanceMs(400);
        tickNow();
        QTRY_COMPARE(published.size(), 1);
        QTRY_COMPARE(refreshesOf(QStringLiteral("dashboard")), 1);
        QVERIFY(!timerOf(size())->isActive());
        // Only the last width of the burst counts: 1200 - 24 = 1176.
        QCOMPARE(size().ServerGridViewSizes()->GridViewMaxWidth(), 1200 - kPadding);
        // The tick does not recompute the width class.
        QCOMPARE(size().Ranges(), SizeRanges::EQUAL_OR_MORE_THEN_900);
    }

    // The page is registered online first, so there is a known menu height, 500 * 0.80 = 400, that
    // the offline resize must leave alone.
    void offlineResizeDoesNothing()
    {
        size().ActivateModule(*m_vm);
        Tests::ScriptedWindowState window;
        window.height = 500;
        size().SetWindowState(&window);
        m_page.width = 800;
        m_page.height = 600;
        size().SetPage(&m_page);
        QCOMPARE(size().ContextMenuMaxHeight(), 400.0);
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        // Online, this height would give 800 at the next resize, so an unchanged 400 shows that
        // the handler did nothing.
        window.height = 1000;
        m_page.resize(1000, 700);
        QVERIFY(!timerOf(size())->isActive());
        QCOMPARE(size().ContextMenuMaxHeight(), 400.0);
        // The window is local to this test while the module lasts until cleanup(), so the module
        // has to let go of it here.
        size().SetWindowState(nullptr);
    }

    // The menu height is set in the resize handler itself, not on the tick: the checks follow
    // resize() directly, with no event loop run between.
    void resizeSetsTheContextMenuHeight()
    {
        size().ActivateModule(*m_vm);
        Tests::ScriptedWindowState window;
        window.height = 900;
        size().SetWindowState(&window);
        m_page.width = 800;
        m_page.height = 600;
        size().SetPage(&m_page);
        window.height = 1000;
        // Created after SetPage, so the single change counted is the one made by the resize.
        QSignalSpy spy(&size(), &SizeControllerModule::contextMenuMaxHeightChanged);
        m_page.resize(900, 700);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(size().ContextMenuMaxHeight(), 1000 * 0.80);
        size().SetWindowState(nullptr);
    }

    // A tick while the page has no size keeps the timer running; the first tick after the
    // page has one recalculates.
    void tickWaitsForAMeasuredPage()
    {
        size().ActivateModule(*m_vm);
        size().SetPage(&m_page);
        QSignalSpy published(size().ServerGridViewSizes(), &ViewModel::GridViewSizesModel::gridViewMaxWidthChanged);
        m_page.resize(0, 0);
        // More than the 500 ms of quiet time, so the missing page size is the one thing that can
        // hold the recalculation back.
        m_clock.advanceMs(600);
        tickNow();
        // The tick replaces the 0 set by tickNow() with the regular interval, so the timer polls
        // for a size at its normal pace.
        QTRY_COMPARE(timerOf(size())->interval(), SizeControllerModule::TIMER_INTERVAL_MS);
        QVERIFY(timerOf(size())->isActive());
        QVERIFY(published.isEmpty());
        // Assigned without resize(), so no handler runs and no new quiet time begins. The tick has
        // to read the page's size itself.
        m_page.width = 640;
        m_page.height = 480;
        tickNow();
        QTRY_COMPARE(published.size(), 1);
        QVERIFY(!timerOf(size())->isActive());
    }

    // Leaving a page drops its size handler; the values computed stay.
    void leavingAPageUnsubscribes()
    {
        size().ActivateModule(*m_vm);
        m_page.width = 800;
        m_page.height = 600;
        size().SetPage(&m_page);
        QVERIFY(m_page.hasSizeHandlers());
        size().SetPage(nullptr);
        QVERIFY(!m_page.hasSizeHandlers());
        QCOMPARE(size().CurrentPanelWidth(), 800 - kPadding);
        // The column number to send depends on a page being set, so it falls back to -1 although
        // the panel width is kept.
        QCOMPARE(size().GetActualColumnNumber(), -1);
    }

    // Reloading and sending columns are separate decisions. The last row shows it: an episode page
    // reloads nothing but still gets its column count, (1000 - 24) / 158 = 6.
    void reloadByPageAndLayout_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("reloaded");
        QTest::addColumn<bool>("sendsColumns");
        QTest::newRow("the dashboard always reloads and sends its columns") << "dashboardPage"
                                                                            << "List"
                                                                            << "dashboard" << true;
        QTest::newRow("the radio page reloads in the tile layouts") << "radioPage"
                                                                    << "SmallTiles"
                                                                    << "radio" << true;
        QTest::newRow("the radio page in the list layout reloads nothing and asks for -1") << "radioPage"
                                                                                           << "List"
                                                                                           << "" << false;
        QTest::newRow("the podcast page reloads in the tile layouts") << "podcastPage"
                                                                      << "LargeTiles"
                                                                      << "podcast" << true;
        QTest::newRow("the podcast page in the list layout reloads nothing") << "podcastPage"
                                                                             << "List"
                                                                             << "" << false;
        QTest::newRow("another page reloads nothing") << "episodePage"
                                                      << "SpacedTiles"
                                                      << "" << true;
    }

    void reloadByPageAndLayout()
    {
        QFETCH(QString, page);
        QFETCH(QString, layout);
        QFETCH(QString, reloaded);
        QFETCH(bool, sendsColumns);
        Common::ApplicationSettings::SetLayoutStyle(layout);
        size().ActivateModule(*m_vm);
        m_page.name = page;
        m_page.width = 1000;
        m_page.height = 700;
        size().SetPage(&m_page);
        QCOMPARE(size().GetActualColumnNumber(), sendsColumns ? int((1000 - kPadding) / int(kDesktopTileWidth)) : -1);
        // Drops what was logged during setup, because the whole log is compared below and an extra
        // line would fail the test.
        m_views->log->clear();
        // Calls the recalculation directly, without timer or clock, and blocks until the coroutine
        // has finished, so the log is complete when it is read.
        QCoro::waitFor(size().ApplyNewParameters());
        const QStringList expected = reloaded.isEmpty() ? QStringList{}
                                                        : QStringList{reloaded + QStringLiteral("#1 RefreshPage")};
        QCOMPARE(*m_views->log, expected);
    }

    // A later activation rewrites the two grid-size models it already has, so bound pages see
    // the new tile sizes, and reuses its stopped timer.
    void secondActivationKeepsTheGridSizeObjects()
    {
        size().ActivateModule(*m_vm);
        auto* const server = size().ServerGridViewSizes();
        auto* const local = size().LocalGridViewSizes();
        QTimer* const timer = timerOf(size());
        m_page.width = 1000;
        m_page.height = 700;
        size().SetPage(&m_page);
        // Starts the timer, so that the second activation has a running one to stop.
        m_page.resize(1100, 700);
        QVERIFY(timer->isActive());

        QSignalSpy serverWidth(server, &ViewModel::GridViewSizesModel::gridViewItemMaxWidthChanged);
        QSignalSpy localHeight(local, &ViewModel::GridViewSizesModel::gridViewItemMaxHeightChanged);
        // Another device family changes both sizes, the width from 158 to 124 and the height from
        // 208 to 124, so each spy has a real change to report.
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::MOBILE);
        size().ActivateModule(*m_vm);
        QCOMPARE(size().ServerGridViewSizes(), server);
        QCOMPARE(size().LocalGridViewSizes(), local);
        QCOMPARE(timerOf(size()), timer);
        // Together with the pointer check this rules out a second timer created beside the first.
        QCOMPARE(size().findChildren<QTimer*>().size(), 1);
        QVERIFY(!timer->isActive());
        QCOMPARE(serverWidth.size(), 1);
        QCOMPARE(localHeight.size(), 1);
        QCOMPARE(server->GridViewItemMaxWidth(), 124.0);
        QCOMPARE(local->GridViewItemMaxHeight(), 124.0);
    }

    // The rows also fix the order of reading: page, then phone, then desktop. The mistyped
    // thickness is named although phone and desktop are absent, and the mistyped phone size
    // although desktop is absent.
    void metricsNameWhatIsMissing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // A complete page row, shared by the cases that must get past it to reach the fault in a
        // later row.
        const QByteArray page = R"("page": {"Thickness_TabView_MainPanel_Padding": [1, 2, 3, 4],
            "Thickness_panelToolbarBackgroundAndControls_Margin": [0, 0, 0, 0]})";
        const QByteArray phone = R"("phone": {"Double_Tile_Phone_WidthPlusMargin": 151.9,
            "Double_Tile_Phone_HeightPlusMargin": 100, "Thickness_Tile_Phone_Margin": [2, 2, 2, 2]})";
        QTest::newRow("a missing row names its first key")
            << "{" + page + "," + phone + "}"
            << "Layout metric missing or mistyped: desktop/Double_Tile_Desktop_WidthPlusMargin";
        QTest::newRow("a thickness of three sides is mistyped")
            << QByteArray(R"({"page": {"Thickness_TabView_MainPanel_Padding": [1, 2, 3]}})")
            << "Layout metric missing or mistyped: page/Thickness_TabView_MainPanel_Padding";
        QTest::newRow("a size given as text is mistyped")
            << "{" + page + R"(, "phone": {"Double_Tile_Phone_WidthPlusMargin": "120"}})"
            << "Layout metric missing or mistyped: phone/Double_Tile_Phone_WidthPlusMargin";
        QTest::newRow("no object") << QByteArray("[1]") << "Layout metrics are no JSON object";
    }

    void metricsNameWhatIsMissing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            // read() has to throw. If it returns, QFAIL on the next line fails the row.
            SizeMetrics::read(json);
            QFAIL("read the metrics");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    // Guards the constants at the top: if the packaged values change, this test names the metric,
    // while the others would only show wrong columns and widths.
    void packagedMetricsHaveBothFamilies()
    {
        const SizeMetrics metrics = SizeMetrics::packaged();
        QCOMPARE(metrics.pagePadding, QMarginsF(12, 12, 12, 12));
        // QMarginsF takes left, top, right, bottom, so this is 8 on each side and nothing above or
        // below.
        QCOMPARE(metrics.toolbarMargin, QMarginsF(8, 0, 8, 0));
        QCOMPARE(metrics.phone.widthPlusMargin, 124.0);
        QCOMPARE(metrics.desktop.widthPlusMargin, kDesktopTileWidth);
        QCOMPARE(metrics.desktop.heightPlusMargin, kDesktopTileHeight);
        QCOMPARE(metrics.desktop.margin, QMarginsF(4, 4, 4, 4));
    }
};

CORVANE_TEST_MAIN(TestSizeControllerModule)
#include "tst_SizeControllerModule.moc"
