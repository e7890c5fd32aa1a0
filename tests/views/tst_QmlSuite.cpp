// Runs the markup tests in tests/views/qml/tst_*.qml with the views module registered.
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

static const QString g_home = Corvane::Tests::useTemporaryHome();

class QmlSuiteSetup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    // Qt Quick Test calls this slot by its name for an engine before test markup is loaded into
    // it, so the imports of the views module resolve.
    void qmlEngineAvailable(QQmlEngine* engine) { Corvane::Views::ViewsModule::prepareEngine(*engine); }
};

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed before it.
    const Corvane::Platform::ProcessLifetime lifetime;
    QmlSuiteSetup setup;
    QTEST_SET_MAIN_SOURCE_PATH
    return quick_test_main_with_setup(argc, argv, "views", CORVANE_SOURCE_DIR "/tests/views/qml", &setup);
}

#include "tst_QmlSuite.moc"
