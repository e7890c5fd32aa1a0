/*
 * Starts the built app as a child process on a private session bus and checks how later starts and
 * other D-Bus clients reach it. The first process is started once and serves all tests but the
 * last, which runs another with its own home and no bus. Effects are read mostly from the app's
 * log, which grows from test to test, so the checks count lines or compare with an earlier count.
 */
#include "tests/helpers/TestMain.h"
#include "tests/integration/AppChildEnvironment.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// This home is for the test process itself; the app processes get theirs through the environment
// they are started with.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString kName = QStringLiteral("com.corvane.Corvane");
// The bus name with its dots turned into slashes, the object path that the desktop entry standard
// sets for org.freedesktop.Application.
const QString kPath = QStringLiteral("/com/corvane/Corvane");

// gdbus as another client of the session would call the app.
QProcess* gdbusCall(const QString& busAddress, const QString& path, const QString& method, const QStringList& arguments)
{
    // The caller owns the process and reads the exit code and error output from it.
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process->setProcessEnvironment(env);
    // The arguments are passed in GVariant text form: 'radio' with its quotes is a string,
    // [<'42'>] an array holding one variant, and {} an empty dictionary.
    process->start(QStringLiteral("gdbus"),
                   QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), kName,
                               QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                               QStringLiteral("org.freedesktop.Application.") + method}
                       + arguments);
    // Blocking is fine here, as the call is answered by the app in another process and not by this
    // one.
    process->waitForFinished(30000);
    return process;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
            QSKIP("gdbus is not installed");
        // The bus comes first because its address goes into the app's environment.
        QVERIFY(m_bus.start());
        QVERIFY(m_home.isValid());
        m_first.setProcessEnvironment(Corvane::Tests::appChildEnvironment(m_home.path(), m_bus.address()));
        m_first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_first.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(m_first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(kName).value(), 30000);
        // The name can be on the bus before the window is up. Waiting for both lets the tests
        // count on exactly one window line in the log.
        QTRY_VERIFY_WITH_TIMEOUT(
            Corvane::Tests::appChildLog(m_home.path()).contains(QStringLiteral("Main window opened")), 30000);
    }

    void cleanupTestCase()
    {
        if (m_first.state() != QProcess::NotRunning) {
            // On Linux this sends SIGTERM, and the app is expected to answer it with an orderly
            // quit and exit code 0.
            m_first.terminate();
            QVERIFY(m_first.waitForFinished(30000));
            QCOMPARE(m_first.exitCode(), 0);
        }
    }

    // A second start with a tile hands it to the first and ends with 0; the first keeps its one window.
    void secondStartHandsItsTileOver()
    {
        QProcess second;
        // The same home and bus address as the first process: the bus is where the two meet, and
        // the shared home is what lets the log counts below cover both.
        second.setProcessEnvironment(Corvane::Tests::appChildEnvironment(m_home.path(), m_bus.address()));
        second.start(QStringLiteral(CORVANE_APP_BINARY), {"--tile-args", "radio", "--tile-id", "X"});
        QVERIFY(second.waitForFinished(30000));
        // An exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::appChildLog(m_home.path())
                                     .contains(QStringLiteral("Launch parameters waiting for the main page: radio X")),
                                 30000);
        // Read once, after the wait, so both counts look at the same text.
        const QString log = Corvane::Tests::appChildLog(m_home.path());
        QCOMPARE(log.count(QStringLiteral("Main window opened")), 1);
        // The later start neither rotated the log nor repeated the one-time steps.
        QCOMPARE(log.count(QStringLiteral("Application started after")), 1);
        QVERIFY(m_first.state() == QProcess::Running);
    }

    void activateFromAnotherClient()
    {
        std::unique_ptr<QProcess> call(
            gdbusCall(m_bus.address(), kPath, QStringLiteral("Activate"), {QStringLiteral("{}")}));
        QCOMPARE(call->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            Corvane::Tests::appChildLog(m_home.path()).contains(QStringLiteral("App activated by a later start")),
            30000);
        QCOMPARE(Corvane::Tests::appChildLog(m_home.path()).count(QStringLiteral("Main window opened")), 1);
    }

    // What a call carries is checked as the command line is: the exact kinds, an id within the cap.
    void actionsOfOtherClients_data()
    {
        // The action and parameter columns hold GVariant text, so the inner quotes belong to the
        // value and not to the test.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a podcast tile") << QStringLiteral("'podcast'") << QStringLiteral("[<'42'>]")
                                        << QStringLiteral("Launch parameters waiting for the main page: podcast 42");
        // gdbus turns the escapes into a real carriage return and line feed. The log must show
        // them as %0D%0A, so the ID cannot begin a line of its own.
        QTest::newRow("an id with a line break stays one log line")
            << QStringLiteral("'radio'") << QStringLiteral("[<'7\\r\\nforged'>]")
            << QStringLiteral("Launch parameters waiting for the main page: radio 7%0D%0Aforged");
        QTest::newRow("the kind's letter case counts")
            << QStringLiteral("'Radio'") << QStringLiteral("[<'1'>]")
            << QStringLiteral("A later start's tile was refused: the tile kind");
        QTest::newRow("a parameter that is no text")
            << QStringLiteral("'radio'") << QStringLiteral("[<int32 5>]")
            << QStringLiteral("A later start's tile was refused: the tile has no id");
    }
    void actionsOfOtherClients()
    {
        QFETCH(QString, action);
        QFETCH(QString, parameter);
        QFETCH(QString, logged);
        // The log still holds lines from earlier tests, so the count must rise by exactly one
        // rather than the text merely be present.
        const qsizetype before = Corvane::Tests::appChildLog(m_home.path()).count(logged);
        std::unique_ptr<QProcess> call(gdbusCall(m_bus.address(), kPath, QStringLiteral("ActivateAction"),
                                                 {action, parameter, QStringLiteral("{}")}));
        // Refused tiles also end with exit code 0: the refusal shows in the log, not as a D-Bus
        // error.
        QVERIFY2(call->exitCode() == 0, call->readAllStandardError().constData());
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::appChildLog(m_home.path()).count(logged) == before + 1, 30000);
    }

    void onlyTheAppsObjectPathAnswers()
    {
        // The bus name is right and only the object path differs, so the failure comes from the
        // path.
        std::unique_ptr<QProcess> call(
            gdbusCall(m_bus.address(), QStringLiteral("/"), QStringLiteral("Activate"), {QStringLiteral("{}")}));
        QVERIFY(call->exitCode() != 0);
    }

    // Without a session bus the app runs alone and says so in its log.
    void withoutSessionBusItRunsAlone()
    {
        // A home of its own keeps this log apart from that of the first process, which is still
        // running.
        QTemporaryDir home;
        QProcess alone;
        // The address names a socket in a fresh, empty directory, where nothing listens, so the
        // connection fails.
        alone.setProcessEnvironment(Corvane::Tests::appChildEnvironment(
            home.path(), QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus")));
        alone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        alone.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(alone.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            Corvane::Tests::appChildLog(home.path()).contains(QStringLiteral("No session bus: the app runs alone")),
            30000);
        // This check does not wait: the window must already be logged by the time the line about
        // the missing bus is seen.
        QVERIFY(Corvane::Tests::appChildLog(home.path()).contains(QStringLiteral("Main window opened")));
        alone.terminate();
        QVERIFY(alone.waitForFinished(30000));
        QCOMPARE(alone.exitCode(), 0);
    }

private:
    // Members are destroyed in reverse order, so the process goes before the home and the bus it
    // uses.
    Corvane::Tests::SessionBus m_bus;
    QTemporaryDir m_home;
    QProcess m_first;
};

CORVANE_TEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
