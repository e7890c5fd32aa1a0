/*
 * Checks the attached-property types from three sides: what the getters return for an object
 * nothing was set on, what QML markup stores, and how attached objects on different elements share
 * one record of title bar colours. The static getters are the read path in the first two tests, so
 * the markup test compares what the QML engine stored with what C++ callers get. Types are
 * registered once, before an engine compiles markup that names them. TitleBarColors::Current()
 * takes no element, so a colour set in one test may still be there in the next.
 */
#include "tests/helpers/TestMain.h"
#include "views/attached/CorvaneAP.h"
#include "views/attached/TitleBarAP.h"
#include "views/attached/TitleBarColors.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace Corvane::Views;

class TestAttachedProperties : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewsModule::registerTypes(); }

    void defaultsOfAnUntouchedElement()
    {
        QObject element;
        QCOMPARE(CorvaneAP::GetIntState(&element), -1);
        QCOMPARE(CorvaneAP::GetTileMargin(&element), Thickness{});
        QCOMPARE(CorvaneAP::GetSymbolSource(&element), QStringLiteral(""));
        // QString equality does not tell a null text from an empty one, so nullness needs this
        // check of its own.
        QVERIFY(!CorvaneAP::GetSymbolSource(&element).isNull());
        QCOMPARE(CorvaneAP::GetIconSource3(&element), CorvaneAPAttached::defaultIconSource());
        QCOMPARE(CorvaneAP::GetIconSource(&element), CorvaneAPAttached::defaultIconSource());
        QCOMPARE(CorvaneAP::GetBackgroundColor(&element), QColor(Qt::transparent));
        // An invalid QVariant means the value was never set, which a typed default such as 0 could
        // not express.
        QVERIFY(!CorvaneAP::GetUserName(&element).isValid());
        QVERIFY(!CorvaneAP::GetIconSize(&element).isValid());
        QVERIFY(!CorvaneAP::GetActivitiesPresence(&element));
        // Only the two ends of the path data are checked, so the icon's drawing can change without
        // touching this test.
        QVERIFY(CorvaneAPAttached::defaultIconSource().startsWith(QLatin1Char('M')));
        QVERIFY(CorvaneAPAttached::defaultIconSource().endsWith(QLatin1Char('z')));
    }

    void markupSetsEveryAttachedValue()
    {
        QQmlEngine engine;
        ViewsModule::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import Corvane.Views
Item {
    width: 10
    CorvaneAP.intState: 4
    CorvaneAP.iconSource: "M0 0 L1 1 Z"
    CorvaneAP.iconSourceLayer2: "M1 1 Z"
    CorvaneAP.backgroundColor: "red"
    CorvaneAP.foregroundColor: "blue"
    CorvaneAP.foregroundColor2: "green"
    CorvaneAP.foregroundColorLayer2: "black"
    CorvaneAP.iconSize: 24
    CorvaneAP.activitiesPresence: true
    CorvaneAP.iconSource1: "M1 Z"
    CorvaneAP.iconSource2: "M2 Z"
    CorvaneAP.iconSource3: "M3 Z"
    CorvaneAP.iconSource4: "M4 Z"
    CorvaneAP.iconSource5: "M5 Z"
    CorvaneAP.iconSource6: "M6 Z"
    CorvaneAP.symbolSource: "s"
    CorvaneAP.loginState: true
    CorvaneAP.userName: "ana"
    CorvaneAP.clickAction: true
    CorvaneAP.headerVisibility: true
    CorvaneAP.headerFileCount: 3
    CorvaneAP.tileWidth: 150
    CorvaneAP.tileHeight: 150
    CorvaneAP.tileMargin: Skin.thickness("Thickness_Tile_Desktop_Margin")
    CorvaneAP.itemWidth: 140
    CorvaneAP.itemHeight: 141
    TitleBarAP.foregroundColor: "white"
    TitleBarAP.backgroundColor: "#112233"
    TitleBarAP.buttonForegroundColor: "yellow"
    TitleBarAP.buttonBackgroundColor: "gray"
}
)",
                          QUrl(QStringLiteral("qrc:/attached.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The created item has no parent, so the test owns it. Declared after the engine, it is
        // destroyed before it.
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QCOMPARE(CorvaneAP::GetIntState(item.get()), 4);
        QCOMPARE(CorvaneAP::GetIconSource6(item.get()), QStringLiteral("M6 Z"));
        QCOMPARE(CorvaneAP::GetUserName(item.get()).toString(), QStringLiteral("ana"));
        QCOMPARE(CorvaneAP::GetHeaderFileCount(item.get()).toInt(), 3);
        QCOMPARE(CorvaneAP::GetItemHeight(item.get()).toDouble(), 141.0);
        // The markup gives this margin by its skin key, so the comparison also proves that the
        // lookup yields 4 on each side.
        QCOMPARE(CorvaneAP::GetTileMargin(item.get()), (Thickness{4, 4, 4, 4}));
        QCOMPARE(CorvaneAP::GetBackgroundColor(item.get()), QColor(Qt::red));
        // Setting a value changes nothing on the element itself.
        QCOMPARE(item->property("width").toDouble(), 10.0);
        QCOMPARE(TitleBarColors::Current().backgroundColor, QColor::fromString("#112233"));
        QCOMPARE(TitleBarColors::Current().buttonForegroundColor, QColor(Qt::yellow));
    }

    void lastTitleBarChangeWins()
    {
        QObject first;
        QObject second;
        // Passing true creates the attached object if the element has none yet, so plain QObjects
        // serve here without markup or an engine.
        auto* a = qobject_cast<TitleBarAPAttached*>(qmlAttachedPropertiesObject<TitleBarAP>(&first, true));
        auto* b = qobject_cast<TitleBarAPAttached*>(qmlAttachedPropertiesObject<TitleBarAP>(&second, true));
        // Taken as found, because an earlier test may have set it; the end of the test checks only
        // that background changes leave it alone.
        const QColor foreground = TitleBarColors::Current().foregroundColor;
        a->SetBackgroundColor(Qt::red);
        b->SetBackgroundColor(Qt::blue);
        QCOMPARE(TitleBarColors::Current().backgroundColor, QColor(Qt::blue));
        // The same colour again records nothing.
        a->SetBackgroundColor(Qt::red);
        // Still blue, because the setter compares with the last value of a, which is red, and not
        // with the shared record.
        QCOMPARE(TitleBarColors::Current().backgroundColor, QColor(Qt::blue));
        a->SetBackgroundColor(Qt::green);
        QCOMPARE(TitleBarColors::Current().backgroundColor, QColor(Qt::green));
        QCOMPARE(TitleBarColors::Current().foregroundColor, foreground);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestAttachedProperties)
#include "tst_AttachedProperties.moc"
