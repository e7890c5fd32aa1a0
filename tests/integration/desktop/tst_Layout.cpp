#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopPeers.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/ScreenGrab.h"
#include "tests/support/desktop/XInput.h"

#include <QGuiApplication>
#include <QSet>
#include <QTest>

#include <memory>

using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::SceneRects;
using Corvane::Tests::XInput;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString kTile = QStringLiteral("dashboardTile");
const QString kPane = QStringLiteral("mainSplitViewPane");

// The names of the scene and the page, for a failure's message.
QString describe(const SceneRects& scene)
{
    QStringList names;
    for (const auto& item : scene.items())
        names.append(item.name);
    names.removeDuplicates();
    return QStringLiteral("page %1, window %2x%3: %4")
        .arg(scene.page())
        .arg(scene.window().width())
        .arg(scene.window().height())
        .arg(names.join(u' '));
}

// Columns of the dashboard's station group: its tiles side by side on the first row.
int stationColumns(const SceneRects& scene)
{
    const auto first = scene.findWithText(kTile, QString::fromLatin1(DesktopPeers::kDemoStation));
    if (!first)
        return 0;
    QSet<int> columns;
    for (const auto& tile : scene.all(kTile)) {
        if (qAbs(tile.rect.top() - first->rect.top()) < 1)
            columns.insert(qRound(tile.rect.left()));
    }
    return int(columns.size());
}

} // namespace

// The window's layout driven as a user drives it, with real X input on the real app: the menu
// as a sidebar, a rail or a drawer by the window's width, the drawer opened by its button and
// closed by a tap on the scrim, and back by Alt+Left and by the mouse's back button. Geometry
// comes from the app's own scene dump, by object name.
class TestLayout : public QObject {
    Q_OBJECT

private:
    DesktopPeers m_peers;
    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<Corvane::Tests::ScreenGrab> m_screen;
    QString m_window;

    bool resizeTo(int width, int height, SceneRects* scene)
    {
        if (!m_input->resize(m_window, width, height))
            return false;
        return m_desktop->waitForScene(
            [&](const SceneRects& s) {
                return s.window().width() == width && s.window().height() == height && s.has(kTile);
            },
            30000, scene);
    }

    bool showPage(const QString& page, SceneRects* scene)
    {
        return m_desktop->waitForScene([&](const SceneRects& s) { return s.page() == page; }, 30000, scene);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
        QString error;
        QVERIFY2(m_peers.start(&error), qPrintable(error));
        m_desktop = std::make_unique<DesktopSession>(QStringLiteral("Layout"));
        QVERIFY2(m_desktop->start(&error), qPrintable(error));
        QVERIFY(m_desktop->writeSettings(m_peers.settings()));
        QVERIFY2(m_desktop->startApp({}, m_peers.environment(), &error), qPrintable(error));
        m_input = std::make_unique<XInput>(m_desktop->display());
        m_screen = std::make_unique<Corvane::Tests::ScreenGrab>(m_desktop->display(), m_desktop->testName());

        // The dashboard filled, and a station playing so that the now-playing bar shows.
        const QString station = QString::fromLatin1(DesktopPeers::kDemoStation);
        SceneRects scene;
        QVERIFY2(m_desktop->waitForScene(
                     [&](const SceneRects& s) {
                         return s.page() == u"DashboardPage" && s.findWithText(kTile, station)
                             && !s.has(QStringLiteral("blockGrid"));
                     },
                     30000, &scene),
                 qPrintable(describe(scene) + m_desktop->output()));
        m_window = m_input->windowOf(m_desktop->appPid());
        QVERIFY(!m_window.isEmpty());
        QVERIFY(m_input->doubleClick(scene.findWithText(kTile, station)->centre()));
        QVERIFY2(m_desktop->waitForScene([](const SceneRects& s) { return s.has(QStringLiteral("footerAreaButton")); },
                                         30000, &scene),
                 qPrintable(describe(scene)));
    }

    void cleanupTestCase()
    {
        if (!m_desktop)
            return;
        QString error;
        QCOMPARE(m_desktop->stopApp(), 0);
        QVERIFY2(m_desktop->end(&error), qPrintable(error));
    }

    // The menu's room by the window's width: the open sidebar, the rail, nothing (a drawer);
    // the content and the now-playing bar start right of it.
    void paneByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("pane");
        QTest::addColumn<int>("columns");
        QTest::newRow("1280: the open sidebar") << 1280 << 270.0 << 4;
        QTest::newRow("700: the rail") << 700 << 48.0 << 4;
        QTest::newRow("400: no pane, the drawer") << 400 << 0.0 << 2;
    }
    void paneByWidth()
    {
        QFETCH(int, width);
        QFETCH(qreal, pane);
        QFETCH(int, columns);
        SceneRects scene;
        QVERIFY2(resizeTo(width, 800, &scene), qPrintable(describe(scene)));
        const qreal left = scene.window().left();
        const auto paneItem = scene.find(kPane);
        QCOMPARE(paneItem ? paneItem->rect.width() : 0.0, pane);
        QCOMPARE(scene.find(QStringLiteral("frameStack"))->rect.left() - left, pane);
        QCOMPARE(scene.find(QStringLiteral("footerAreaButton"))->rect.left() - left, pane);
        QCOMPARE(scene.find(QStringLiteral("footerAreaButton"))->rect.right(), scene.window().right());
        QCOMPARE(stationColumns(scene), columns);
        // The drawer's button stands in for the rail's below it.
        QCOMPARE(scene.has(QStringLiteral("drawerButton")), pane == 0.0);
        QVERIFY(!m_screen->grab(QStringLiteral("width-%1").arg(width)).isEmpty());
    }

    // At 700 the rail holds the menu's icons; its hamburger opens the sidebar over the content
    // and closes it again.
    void railOpensTheSidebar()
    {
        SceneRects scene;
        QVERIFY2(resizeTo(700, 800, &scene), qPrintable(describe(scene)));
        const auto rail = scene.find(kPane);
        QVERIFY(rail);
        QCOMPARE(rail->rect.width(), 48.0);
        QVERIFY(scene.findBelow(*rail, QStringLiteral("settingsButton")));
        const auto hamburger = scene.findBelow(*rail, QStringLiteral("NavigationMenu_HomeButton"));
        QVERIFY(hamburger);
        QVERIFY(m_input->click(hamburger->centre()));
        QVERIFY2(m_desktop->waitForScene([](const SceneRects& s) { return s.find(kPane)->rect.width() == 270.0; },
                                         30000, &scene),
                 qPrintable(describe(scene)));
        // Over the content: the content keeps its place.
        QCOMPARE(scene.find(QStringLiteral("frameStack"))->rect.left() - scene.window().left(), 48.0);
        QVERIFY(!m_screen->grab(QStringLiteral("rail-open")).isEmpty());
        QVERIFY(m_input->click(hamburger->centre()));
        QVERIFY2(m_desktop->waitForScene([](const SceneRects& s) { return s.find(kPane)->rect.width() == 48.0; },
                                         30000, &scene),
                 qPrintable(describe(scene)));
    }

    // At 400 × 800 the drawer's button opens the drawer; a tap on the scrim beside it closes it.
    void drawerOpensAndTheScrimClosesIt()
    {
        SceneRects scene;
        QVERIFY2(resizeTo(400, 800, &scene), qPrintable(describe(scene)));
        QVERIFY(!scene.has(kPane));
        QVERIFY(!scene.has(QStringLiteral("menuDrawer")));
        QVERIFY(m_input->click(scene.find(QStringLiteral("drawerButton"))->centre()));
        QVERIFY2(m_desktop->waitForScene(
                     [](const SceneRects& s) {
                         const auto drawer = s.find(QStringLiteral("menuDrawer"));
                         // Fully slid in, its menu inside it.
                         return drawer && drawer->rect.left() == s.window().left()
                             && s.findBelow(*drawer, QStringLiteral("settingsButton"));
                     },
                     30000, &scene),
                 qPrintable(describe(scene)));
        const auto drawer = scene.find(QStringLiteral("menuDrawer"));
        QCOMPARE(drawer->rect.width(), 270.0);
        QVERIFY(!m_screen->grab(QStringLiteral("drawer-open")).isEmpty());

        const QPointF scrim((drawer->rect.right() + scene.window().right()) / 2, scene.window().center().y());
        QVERIFY(m_input->click(scrim));
        QVERIFY2(m_desktop->waitForScene([](const SceneRects& s) { return !s.has(QStringLiteral("menuDrawer")); },
                                         30000, &scene),
                 qPrintable(describe(scene)));
        // The tap closed the drawer and did nothing else.
        QCOMPARE(scene.page(), QStringLiteral("DashboardPage"));
        QVERIFY(!m_screen->grab(QStringLiteral("drawer-closed")).isEmpty());
    }

    // Back from a page by the keyboard and by the mouse's back button.
    void backGoesBack_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("button");
        QTest::newRow("Alt+Left") << QStringLiteral("alt+Left") << 0;
        QTest::newRow("the mouse's back button") << QString() << 8;
    }
    void backGoesBack()
    {
        QFETCH(QString, keys);
        QFETCH(int, button);
        SceneRects scene;
        QVERIFY2(resizeTo(1280, 800, &scene), qPrintable(describe(scene)));
        QVERIFY(m_input->click(scene.find(QStringLiteral("settingsButton"))->centre()));
        QVERIFY2(showPage(QStringLiteral("SettingsPage"), &scene), qPrintable(describe(scene)));
        if (button) {
            // The button over the page's title, where no control of its own takes it.
            QVERIFY(m_input->click(scene.find(QStringLiteral("TitleText"))->centre(), button));
        } else {
            QVERIFY(m_input->key(m_window, keys));
        }
        QVERIFY2(showPage(QStringLiteral("DashboardPage"), &scene), qPrintable(describe(scene)));
        QVERIFY(!m_screen->grab(QStringLiteral("back-%1").arg(button ? QStringLiteral("button") : keys)).isEmpty());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestLayout)
#include "tst_Layout.moc"
