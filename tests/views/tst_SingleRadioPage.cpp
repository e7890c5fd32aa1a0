#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/RadioShell.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/SearchModel.h"
#include "views/module/ViewsModule.h"
#include "views/pages/RadioPage.h"
#include "views/pages/SingleRadioPage.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Corvane;
using Tests::QuickHarness;
using Views::MainPage;
using Views::SingleRadioPage;
using State = Views::SingleRadioPage::PageContentStates;

static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// The station page: its content states and cover sizes, the footer that takes room, the record
// button without a station in the header, and the opening from the radio page.
class TestSingleRadioPage : public QObject {
    Q_OBJECT

    Tests::RadioShell m_rig;
    Tests::ShellPeers& m_peers = m_rig.peers;
    std::unique_ptr<QuickHarness>& m_harness = m_rig.harness;

    MainPage* main() const { return m_rig.main(); }
    SingleRadioPage* single() const { return qobject_cast<SingleRadioPage*>(m_rig.current()); }

    // The radio page, then the demo station opened by a tap.
    bool openStation(int width, int height)
    {
        if (!m_rig.openRadio(width, height))
            return false;
        m_harness->mouseClick(Tests::RadioShell::centre(m_rig.tile(u"Corvane Demo Radio")));
        return QTest::qWaitFor([this] { return single() && single()->IsShown(); }, 15000);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_rig.start()); }
    void init() { m_rig.prepare(); }
    void cleanup() { QVERIFY(m_rig.end()); }

    void contentStates_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<State>("state");
        QTest::newRow("619 x 449 is puny") << 619 << 449 << false << State::Content_Puny_Desktop_State;
        QTest::newRow("620 x 399 is landscape small")
            << 620 << 399 << false << State::Content_Landscape_Small_Desktop_State;
        QTest::newRow("620 x 400 is landscape big")
            << 620 << 400 << false << State::Content_Landscape_Big_Desktop_State;
        QTest::newRow("620 x 550 is portrait small")
            << 620 << 550 << false << State::Content_Portrait_Small_Desktop_State;
        QTest::newRow("620 x 650 is portrait big") << 620 << 650 << false << State::Content_Portrait_Big_Desktop_State;
        QTest::newRow("500 x 450 is portrait small")
            << 500 << 450 << false << State::Content_Portrait_Small_Desktop_State;
        QTest::newRow("phone, narrower than high: portrait")
            << 400 << 700 << true << State::Content_Portrait_Phone_State;
        QTest::newRow("phone, wider than high: landscape")
            << 640 << 200 << true << State::Content_Landscape_Phone_State;
    }
    void contentStates()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, phone);
        QFETCH(State, state);
        QCOMPARE(SingleRadioPage::GetPageContentStates(w, h, phone), state);
    }

    void cover_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("size");
        QTest::newRow("portrait big: h - 302, the width when that is wider")
            << State::Content_Portrait_Big_Desktop_State << 300.0 << 700.0 << 300;
        QTest::newRow("portrait big within the width")
            << State::Content_Portrait_Big_Desktop_State << 800.0 << 700.5 << 398;
        QTest::newRow("portrait small: h - 252")
            << State::Content_Portrait_Small_Desktop_State << 620.0 << 550.0 << 298;
        QTest::newRow("landscape big: 0.4 w - 40, h - 40 when that is higher")
            << State::Content_Landscape_Big_Desktop_State << 1000.0 << 300.0 << 260;
        QTest::newRow("landscape small: 0.4 w - 20")
            << State::Content_Landscape_Small_Desktop_State << 620.0 << 399.0 << 228;
        QTest::newRow("puny: 90") << State::Content_Puny_Desktop_State << 619.0 << 449.0 << 90;
        QTest::newRow("phone portrait: the width within the room below the texts")
            << State::Content_Portrait_Phone_State << 400.0 << 800.0 << 400;
        QTest::newRow("phone landscape: the smaller of the room and the height, never over it")
            << State::Content_Landscape_Phone_State << 640.0 << 200.0 << 200;
        QTest::newRow("phone landscape, room smaller than the height")
            << State::Content_Landscape_Phone_State << 600.0 << 300.0 << 224;
    }
    void cover()
    {
        QFETCH(State, state);
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, size);
        const auto cover = SingleRadioPage::CalculateCover(state, w, h);
        QCOMPARE(cover.width, size);
        QCOMPARE(cover.height, size);
    }

    // A tap on a station opens its page; the big toolbar at 900 x 600; in a portrait state the
    // footer takes 86 from the cover while it shows.
    void opensAndFollowsTheFooter()
    {
        QVERIFY(openStation(900, 600));
        QCOMPARE(single()->ToolbarHeight(), 96);
        QCOMPARE(Platform::SettingsContainer::local().text(QStringLiteral("appstate")), QStringLiteral("Active"));
        m_harness->view().resize(700, 900);
        QTRY_COMPARE(single()->findChild<QObject*>(QStringLiteral("ContentStates"))->property("state").toString(),
                     QStringLiteral("VisualSize_Portrait_Big_Desktop_State"));
        const int before = single()->CoverHeight();
        QVERIFY(before > 0);
        auto* footer = m_harness->find(QStringLiteral("footerAreaButton"));
        QVERIFY(footer);
        footer->setVisible(true);
        const double w = single()->width() - 8;
        const double h = single()->height() - 8 - SingleRadioPage::FOOTER_HEIGHT - 96;
        const auto expected = SingleRadioPage::CalculateCover(SingleRadioPage::GetPageContentStates(w, h, false), w, h);
        QTRY_COMPARE(single()->CoverHeight(), expected.height);
        QVERIFY(single()->CoverHeight() <= before - SingleRadioPage::FOOTER_HEIGHT);
        footer->setVisible(false);
        QTRY_COMPARE(single()->CoverHeight(), before);
    }

    // Without a station in the header the record and favour buttons log and do nothing.
    void recordWithoutAHeaderStation()
    {
        QVERIFY(openStation(1280, 800));
        m_peers.catalogue.clearRequests();
        if (!main()->ViewModelRoot()->NavigationController()->PlaybackUnits())
            QVERIFY(!single()->recordButton_Click());
        single()->favButton_Click();
        single()->recordContinueButton_Click();
        QCOMPARE(m_peers.requestsTo(QStringLiteral("fav")), 0);
    }

    // The station search hands its result to the radio page and marks the hand-over only then.
    void searchHandsOver()
    {
        QVERIFY(openStation(1280, 800));
        auto* search = main()->ViewModelRoot()->SearchQuery();
        QVERIFY(!search->IsMoovingFromSingle());
        single()->searchButton_Click();
        m_harness->find(QStringLiteral("searchTextBox"))->setProperty("text", QStringLiteral("alp"));
        QTRY_COMPARE(main()->FrameView()->CurrentPageName(), QStringLiteral("radioPage"));
        QVERIFY(search->IsMoovingFromSingle() || !main()->FrameView()->CurrentPage()->SearchPending());
    }

    void screenshot()
    {
        QVERIFY(openStation(1280, 800));
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/radio");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/station-1280.png");
        QCOMPARE(m_harness->savePng(path), path);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSingleRadioPage)

#include "tst_SingleRadioPage.moc"
