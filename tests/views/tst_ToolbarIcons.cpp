#include "common/settings/LocalSettings.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/RadioShell.h"
#include "viewmodel/MessageShowingViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/skin/IconItem.h"
#include "views/skin/IconSet.h"
#include "views/skin/Skin.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

using namespace Corvane;
using Tests::QuickHarness;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// The buttons are drawn as the app draws them, by OpenGL on an X server (Xvfb).
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// The item below the control (the control included) that draws its icon: an icon of the set
// filled as a shape, or a picture (the icon provider's, or the style's icon image).
QQuickItem* iconOf(QQuickItem* control)
{
    if (qobject_cast<Views::IconItem*>(control) || control->inherits("QQuickImage"))
        return control;
    for (QQuickItem* child : control->childItems()) {
        if (QQuickItem* found = iconOf(child))
            return found;
    }
    return nullptr;
}

// Pixels of the icon's rectangle in the window's picture that lie nearer to the colour than to
// the colour at the rectangle's corner, the background behind the icon.
int inkPixels(const QImage& window, const QQuickItem* icon, const QColor& colour)
{
    const QRect rect = QuickHarness::sceneRect(icon).toAlignedRect().intersected(window.rect());
    if (rect.isEmpty())
        return 0;
    const QColor background = window.pixelColor(rect.topLeft());
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = window.pixelColor(x, y);
            if (distance(pixel, colour) < distance(pixel, background))
                ++ink;
        }
    }
    return ink;
}

// The control's icon is there and drawn: its key names path data of the set, or its picture
// has loaded, and at least a twentieth of its rectangle in the window shows its colour. Empty
// when it is; what is missing otherwise.
QString blankIcon(QuickHarness& harness, QQuickItem* control, const QColor& colour)
{
    QQuickItem* icon = iconOf(control);
    if (!icon)
        return QStringLiteral("no icon item");
    if (auto* item = qobject_cast<Views::IconItem*>(icon); item && item->pathData().isEmpty())
        return QStringLiteral("no path data for \"%1\"").arg(item->iconKey());
    if (!qobject_cast<Views::IconItem*>(icon) && icon->property("status").toInt() != 1)
        return QStringLiteral("picture \"%1\" (theme name \"%2\") not loaded")
            .arg(icon->property("source").toString(), icon->property("name").toString());
    const QRectF rect = QuickHarness::sceneRect(icon);
    if (rect.width() < 8 || rect.height() < 8)
        return QStringLiteral("%1 x %2").arg(rect.width()).arg(rect.height());
    const QImage window = harness.view().grabWindow();
    const int ink = inkPixels(window, icon, colour);
    const int needed = static_cast<int>(rect.width() * rect.height() / 20);
    return ink >= needed ? QString() : QStringLiteral("%1 of %2 pixels drawn").arg(ink).arg(needed);
}

QColor colourOf(const QQuickItem* icon) { return icon->property("color").value<QColor>(); }

} // namespace

// Every button and figure of the markup that shows an icon draws it on this machine: the
// icons come from the app's own set, the desktop's icon theme is not asked.
class TestToolbarIcons : public QObject {
    Q_OBJECT

    Tests::RadioShell m_rig;

private Q_SLOTS:
    void initTestCase()
    {
        Views::ViewsModule::registerTypes();
        QVERIFY(m_rig.start());
    }

    void cleanup()
    {
        if (m_rig.harness)
            QVERIFY(m_rig.end());
        Common::LocalSettings::SetAppThemeStyle(QStringLiteral("Light"));
    }

    // Every key the markup names is one of the set, and no markup asks the desktop's theme.
    void markupAsksOnlyTheSet()
    {
        const auto& icons = Views::IconSet::packaged();
        const QRegularExpression key(QStringLiteral("\"(ic_\\w+)\""));
        const QRegularExpression theme(QStringLiteral("icon\\.name|icon\\.source\\s*:\\s*\"|fromTheme"));
        QStringList unknown;
        QStringList themed;
        int files = 0;
        QDirIterator markup(QStringLiteral(":/qt/qml/Corvane/Views/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                            QDirIterator::Subdirectories);
        while (markup.hasNext()) {
            QFile file(markup.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            for (const auto& match : key.globalMatch(text)) {
                if (!icons.contains(match.captured(1)))
                    unknown << file.fileName() + u' ' + match.captured(1);
            }
            if (text.contains(theme))
                themed << file.fileName();
        }
        QVERIFY(files > 50);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u", ")));
        QVERIFY2(themed.isEmpty(), qPrintable(themed.join(u", ")));
    }

    // Each button on its page's own markup, the page loaded without a session: the icon is
    // made and drawn in its colour. Buttons a state hides are shown for the picture.
    void buttonsDrawTheirIcon_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("control");
        const struct {
            const char* markup;
            const char* control;
        } rows[] = {
            {"pages/RadioPage.qml", "backButton"},
            {"pages/RadioPage.qml", "homeButton"},
            {"pages/RadioPage.qml", "searchButton"},
            {"pages/RadioPage.qml", "closeButton"},
            {"pages/RadioPage.qml", "pinButton"},
            {"pages/RadioPage.qml", "favButton"},
            {"pages/PodcastPage.qml", "backButton"},
            {"pages/PodcastPage.qml", "homeButton"},
            {"pages/PodcastPage.qml", "searchButton"},
            {"pages/PodcastPage.qml", "closeButton"},
            {"pages/PodcastPage.qml", "pinButton"},
            {"pages/PodcastPage.qml", "favButton"},
            {"pages/EpisodePage.qml", "backButton"},
            {"pages/EpisodePage.qml", "homeButton"},
            {"pages/EpisodePage.qml", "searchButton"},
            {"pages/EpisodePage.qml", "closeButton"},
            {"pages/EpisodePage.qml", "favButton"},
            {"pages/EpisodePage.qml", "previousButton"},
            {"pages/EpisodePage.qml", "playPauseButton"},
            {"pages/EpisodePage.qml", "nextButton"},
            {"pages/EpisodePage.qml", "downloadButton"},
            {"pages/EpisodePage.qml", "fullWindow"},
            {"pages/SingleRadioPage.qml", "backButton"},
            {"pages/SingleRadioPage.qml", "homeButton"},
            {"pages/SingleRadioPage.qml", "searchButton"},
            {"pages/SingleRadioPage.qml", "closeButton"},
            {"pages/SingleRadioPage.qml", "favButton"},
            {"pages/SingleRadioPage.qml", "playPauseButton"},
            {"pages/SingleLocalPage.qml", "homeButton"},
            {"pages/SingleLocalPage.qml", "playPauseButton"},
            {"pages/DashboardPage.qml", "corvaneIconDesktop"},
            {"pages/DashboardPage.qml", "offlineModeIcon"},
            {"pages/MainPage.qml", "NavigationMenu_HomeButton"},
            {"pages/MainPage.qml", "drawerButton"},
            {"pages/MainPage.qml", "backButton"},
            {"pages/MainPage.qml", "homeButton"},
            {"pages/MainPage.qml", "radioButton"},
            {"pages/MainPage.qml", "podcastButton"},
            {"pages/MainPage.qml", "recordingButton"},
            {"pages/MainPage.qml", "platformsButton"},
            {"pages/MainPage.qml", "signinButton"},
            {"pages/MainPage.qml", "settingsButton"},
            {"shell/NowPlayingBar.qml", "footerPreviousButton"},
            {"shell/NowPlayingBar.qml", "footerPlayPauseButton"},
            {"shell/NowPlayingBar.qml", "footerNextButton"},
            {"controls/VideoFullWindowTransport.qml", "fullWindowPlayPauseButton"},
        };
        for (const auto& row : rows)
            QTest::addRow("%s %s", row.markup, row.control) << QString::fromLatin1(row.markup)
                                                           << QString::fromLatin1(row.control);
    }
    void buttonsDrawTheirIcon()
    {
        QFETCH(QString, markup);
        QFETCH(QString, control);
        QuickHarness harness;
        Views::ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.open(Views::ViewsModule::qmlUrl(markup), 1280, 800), qPrintable(harness.errorString()));
        QQuickItem* button = harness.find(control);
        QVERIFY2(button, qPrintable(control));
        for (QQuickItem* item = button; item; item = item->parentItem())
            item->setVisible(true);
        QQuickItem* icon = iconOf(button);
        QVERIFY2(icon, "no icon item");
        QTRY_VERIFY2(blankIcon(harness, button, colourOf(icon)).isEmpty(),
                     qPrintable(blankIcon(harness, button, colourOf(icon))));
    }

    // The radio page's toolbar in the running app at a desktop and a phone width and in both
    // palettes: back, home, search, pin and favour draw in the skin's text colour where the
    // toolbar's states show them. The toolbar's picture is kept as
    // toolbar/radio-<skin>-<width>.png beside the program.
    void radioToolbarPicture_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList narrow{QStringLiteral("backButton"), QStringLiteral("homeButton"),
                                 QStringLiteral("searchButton")};
        const QStringList wide = narrow + QStringList{QStringLiteral("pinButton"), QStringLiteral("favButton")};
        QTest::newRow("light 1280: all five") << QStringLiteral("Light") << 1280 << wide << QStringList();
        QTest::newRow("light 400: back, home, search; no room for pin and favour")
            << QStringLiteral("Light") << 400 << narrow
            << QStringList{QStringLiteral("pinButton"), QStringLiteral("favButton")};
        QTest::newRow("dark 1280: all five in the dark text colour")
            << QStringLiteral("Dark") << 1280 << wide << QStringList();
    }
    void radioToolbarPicture()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        Common::LocalSettings::SetAppThemeStyle(skin);
        Platform::SettingsContainer::local().remove(QStringLiteral("LayoutStyle"));
        m_rig.prepare();
        QVERIFY(m_rig.openRadio(width, 800));
        QQuickItem* page = m_rig.current();
        QQuickItem* toolbar = QuickHarness::findBelow(page, QStringLiteral("panelToolbarBackgroundAndControls"));
        QVERIFY(toolbar);
        const QColor foreground = Views::Skin::forObject(page).color(QStringLiteral("Color_Foreground"));
        for (const QString& name : shown) {
            QQuickItem* button = QuickHarness::findBelow(toolbar, name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            const QRectF rect = QuickHarness::sceneRect(button);
            QVERIFY2(rect.left() >= 0 && rect.right() <= width, qPrintable(name));
            QTRY_VERIFY2(blankIcon(*m_rig.harness, button, foreground).isEmpty(),
                         qPrintable(name + QStringLiteral(": ") + blankIcon(*m_rig.harness, button, foreground)));
        }
        for (const QString& name : hidden) {
            QQuickItem* button = QuickHarness::findBelow(toolbar, name);
            QVERIFY2(button && !button->isVisible(), qPrintable(name));
        }
        // The session's blocking pane dims the window until the page has its answers.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig.main()->ViewModelRoot()->MessageShowing()->IsUiBlocked(), 10000);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/toolbar");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/radio-%1-%2.png").arg(skin.toLower()).arg(width);
        const QImage picture = m_rig.harness->view().grabWindow().copy(QuickHarness::sceneRect(toolbar).toAlignedRect());
        QVERIFY(picture.save(path));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestToolbarIcons)
#include "tst_ToolbarIcons.moc"
