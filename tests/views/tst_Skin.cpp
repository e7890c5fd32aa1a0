/*
 * Checks the data that gives the views their look: the two packaged palettes, a skin file laid
 * over the dark one, the reader for such XML and the packaged icon paths. A style name selects the
 * base palette, a skin may replace some of its colours, and colours, sizes and icons are then
 * looked up by string key. The key lists below are therefore tested entry by entry against the
 * packaged data. The last test follows one icon key through QML to the finished item.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/TemporaryHome.h"
#include "views/module/ViewsModule.h"
#include "views/skin/IconSet.h"
#include "views/skin/PaletteReader.h"
#include "views/skin/Skin.h"
#include "views/skin/SkinFileReader.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>

using namespace Corvane::Views;

// Initialised before main runs, so the call is done before any test builds a Skin.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Every key that the converters, selectors and pages look up in a skin.
const QStringList namedColorKeys = {
    QStringLiteral("Brush_NavigationMenu_radio_Background"),   QStringLiteral("Brush_NavigationMenu_podcasts_Background"),
    QStringLiteral("Brush_NavigationMenu_music_Background"),   QStringLiteral("Brush_NavigationMenu_login_Background"),
    QStringLiteral("Brush_Arrow_Recording_Wait_Background"),   QStringLiteral("Brush_Arrow_Recording_Active_Background"),
    QStringLiteral("Brush_FooterArea_Foreground_Normal"),      QStringLiteral("Brush_Station_Foreground_Playing"),
    QStringLiteral("Brush_Station_Foreground_NotPlaying"),     QStringLiteral("Color_NavigationMenu_login_Background"),
    QStringLiteral("Color_Accent"),                            QStringLiteral("Color_Background"),
    QStringLiteral("Color_Foreground"),                        QStringLiteral("Color_NavigationMenu_Background"),
    QStringLiteral("Brush_Station_Foreground"),
};
// Only the presence of these keys is tested, in both palettes; their values are left open.
const QStringList namedThicknessKeys = {
    QStringLiteral("Thickness_Tile_Desktop_Margin"),
    QStringLiteral("Thickness_Tile_Phone_Margin"),
    QStringLiteral("Thickness_TabView_MainPanel_Padding"),
    QStringLiteral("Thickness_panelToolbarBackgroundAndControls_Margin"),
};
// A name listed here must exist in the icon set. The path syntax is tested over the whole set,
// listed or not.
const QStringList namedIconKeys = {
    QStringLiteral("ic_tab_radio"),          QStringLiteral("ic_tab_podcasts"),        QStringLiteral("ic_tab_recordings"),
    QStringLiteral("ic_login"),              QStringLiteral("ic_cutQuality_lowest"),   QStringLiteral("ic_cutQuality_low"),
    QStringLiteral("ic_cutQuality_high"),    QStringLiteral("ic_cutQuality_highest"),  QStringLiteral("ic_placeholder_podcast"),
    QStringLiteral("ic_placeholder_radioStation"), QStringLiteral("ic_media_audio"), QStringLiteral("ic_media_video"),
    QStringLiteral("ic_media_audioAndVideo"),
};

} // namespace

class TestSkin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void basePalettesHoldEveryNamedKey_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void basePalettesHoldEveryNamedKey()
    {
        QFETCH(bool, dark);
        const Palette palette = PaletteReader::packaged(dark);
        QCOMPARE(palette.dark, dark);
        // value() returns an invalid QColor for a missing key, so this one check catches both an
        // absent entry and an unusable colour.
        for (const auto& key : namedColorKeys)
            QVERIFY2(palette.colors.value(key).isValid(), qPrintable(key));
        for (const auto& key : namedThicknessKeys)
            QVERIFY2(palette.thicknesses.contains(key), qPrintable(key));
        QCOMPARE(palette.sizes.value(QStringLiteral("Size_Tile")), 150.0);
        // A missing key would read as 0 and fail the lower bound, so no separate contains() check
        // is needed. Both 150 and 250 are allowed.
        const double duration = palette.sizes.value(QStringLiteral("Duration_StateChange"));
        QVERIFY(duration >= 150 && duration <= 250);
    }

    void themeStyleChoosesTheBase_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("dark");
        // The match is exact and case-sensitive: "Light" gives the light base, while "light" falls
        // through to dark just as the unknown "Sepia" does.
        QTest::newRow("Light is light") << QStringLiteral("Light") << false;
        QTest::newRow("Dark is dark") << QStringLiteral("Dark") << true;
        QTest::newRow("a skin asking for Dark is dark") << QStringLiteral("Tessaro") << true;
        QTest::newRow("lower-case light names no skin: dark") << QStringLiteral("light") << true;
        QTest::newRow("an unknown style: dark") << QStringLiteral("Sepia") << true;
    }
    void themeStyleChoosesTheBase()
    {
        QFETCH(QString, style);
        QFETCH(bool, dark);
        const Skin skin(style);
        QCOMPARE(skin.dark(), dark);
        // Even a style that names no skin must yield usable colours, because the base palette
        // supplies them.
        QVERIFY(skin.color(QStringLiteral("Brush_Station_Foreground_Playing")).isValid());
    }

    void skinFileOverlaysTheDarkBase()
    {
        const Skin tessaro(QStringLiteral("Tessaro"));
        const Skin dark(QStringLiteral("Dark"));
        // The value is in #AARRGGBB form, here fully opaque. The next check shows that it comes
        // from the skin and not from the dark base, which holds another colour under the same key.
        QCOMPARE(tessaro.color(QStringLiteral("Color_Background")), QColor::fromString("#FF1E2A2F"));
        QVERIFY(dark.color(QStringLiteral("Color_Background")) != tessaro.color(QStringLiteral("Color_Background")));
        // Keys the skin file leaves out keep the dark base.
        QCOMPARE(tessaro.color(QStringLiteral("Brush_Arrow_Recording_Active_Background")),
                 dark.color(QStringLiteral("Brush_Arrow_Recording_Active_Background")));
    }

    void skinFileReader_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("keys");
        // A colour may be the text of a Color element or the Color attribute of a brush. The
        // snippets never declare the x prefix, so the reader has to accept x:Key without a
        // namespace declaration.
        QTest::newRow("colour elements and brush attributes")
            << QByteArray("<ResourceDictionary><Color x:Key=\"A\">#FF000001</Color>"
                          "<SolidColorBrush x:Key=\"B\" Color=\"#FF000002\"/></ResourceDictionary>")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // The bad entry comes first, so finding B proves that reading goes on after it.
        QTest::newRow("an unparsable colour is skipped")
            << QByteArray("<R><Color x:Key=\"A\">blurple-ish</Color><Color x:Key=\"B\">#FF000002</Color></R>")
            << QStringList{QStringLiteral("B")};
        // The second Color element is never closed, so </R> is the fault. A was complete by then
        // and stays; B is dropped although #FF0 is itself a valid colour.
        QTest::newRow("malformed XML keeps the entries before the fault")
            << QByteArray("<R><Color x:Key=\"A\">#FF000001</Color><Color x:Key=\"B\">#FF0</R>")
            << QStringList{QStringLiteral("A")};
        QTest::newRow("an entry without key is skipped") << QByteArray("<R><Color>#FF000001</Color></R>") << QStringList{};
    }
    void skinFileReader()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, keys);
        Corvane::Tests::DiagnosticCapture capture;
        // Sorted so that the comparison does not depend on the container's key order. Only keys
        // are compared, not the colours read.
        auto read = SkinFileReader::readColors(xml).keys();
        read.sort();
        QCOMPARE(read, keys);
    }

    void everyIconIsPathData()
    {
        const auto& icons = IconSet::packaged();
        // Path data must start with a move command and go on with path commands, digits and
        // separators alone. "M0 0h24" passes; "L1 1" fails for its first letter, and "M1e3 0"
        // because exponents are not accepted.
        static const QRegularExpression pathData(QStringLiteral("^[Mm][MmLlHhVvCcSsQqTtAaZz0-9.,\\s-]+$"));
        for (const auto& key : namedIconKeys)
            QVERIFY2(icons.contains(key), qPrintable(key));
        for (auto it = icons.begin(); it != icons.end(); ++it)
            QVERIFY2(pathData.match(it.value()).hasMatch(), qPrintable(it.key()));
    }

    void iconItemDrawsTheSkinPath()
    {
        QQmlEngine engine;
        ViewsModule::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Corvane.Views\nIcon { iconKey: \"ic_tab_radio\" }\n",
                          QUrl(QStringLiteral("qrc:/probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // create() hands ownership to the caller. Declared after the engine, the item is destroyed
        // before it.
        std::unique_ptr<QObject> icon(component.create());
        QVERIFY(icon);
        QCOMPARE(icon->property("pathData").toString(), IconSet::packaged().value(QStringLiteral("ic_tab_radio")));
        // The QML sets nothing but iconKey, so the width of 24 and the foreground colour are the
        // item's defaults.
        QCOMPARE(icon->property("width").toDouble(), 24.0);
        QCOMPARE(icon->property("color").value<QColor>(), Skin::forObject(icon.get()).color(QStringLiteral("Color_Foreground")));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSkin)
#include "tst_Skin.moc"
