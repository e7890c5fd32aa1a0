/*
 * Checks that an engine set up by prepareEngine can import Corvane.Views, that QtQuick.Controls
 * then comes up in the Material style, and that qmlUrl puts a markup path below the module's
 * resource folder. The two engine cases build a small component from text, so an import that fails
 * shows up as a component that is not ready.
 */
#include "tests/helpers/TestMain.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

using Corvane::Views::ViewsModule;

class TestViewsModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Quick Controls puts this variable before its configuration file, so a style set in the
    // caller's environment would decide the result of the Material check.
    void initTestCase() { qunsetenv("QT_QUICK_CONTROLS_STYLE"); }

    void moduleImportsFromTheResources()
    {
        QQmlEngine engine;
        ViewsModule::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Corvane.Views\nItem {}\n", QUrl(QStringLiteral("qrc:/probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
    }

    void packagedConfigurationChoosesMaterial()
    {
        QQmlEngine engine;
        ViewsModule::prepareEngine(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nButton {}\n", QUrl(QStringLiteral("qrc:/probe.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        QCOMPARE(QQuickStyle::name(), QStringLiteral("Material"));
    }

    void markupAddressesAreInsideTheModule()
    {
        QCOMPARE(ViewsModule::qmlUrl(QStringLiteral("templates/UnknownItem.qml")),
                 QUrl(QStringLiteral("qrc:/qt/qml/Corvane/Views/qml/templates/UnknownItem.qml")));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestViewsModule)
#include "tst_ViewsModule.moc"
