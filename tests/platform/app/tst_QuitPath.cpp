#include "platform/app/QuitPath.h"
#include "platform/async/DelayAwaitable.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <stdexcept>

using Corvane::Platform::QuitPath;
using namespace std::chrono_literals;

namespace {

// What the stop steps did, in order; the steps are added once, as the process adds them.
QStringList g_record;

QCoro::Task<> slowStep()
{
    g_record << QStringLiteral("slow step begins");
    co_await Corvane::Platform::delay(50ms);
    g_record << QStringLiteral("slow step ends");
}

QCoro::Task<> failingStep()
{
    g_record << QStringLiteral("failing step");
    throw std::runtime_error("the step broke");
    co_return;
}

QCoro::Task<> lastStep()
{
    g_record << QStringLiteral("last step");
    co_return;
}

const QStringList kAllSteps{QStringLiteral("slow step begins"), QStringLiteral("slow step ends"),
                            QStringLiteral("failing step"), QStringLiteral("last step")};

bool hasDefaultAction(int signal)
{
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

class TestQuitPath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QuitPath::addStopStep(&slowStep);
        QuitPath::addStopStep(&failingStep);
        QuitPath::addStopStep(&lastStep);
    }

    void init() { g_record.clear(); }

    // The loop ends only after every step, each awaited in the order added; a step that throws
    // is logged and the next one runs; the loop ends with the request's code.
    void stepsRunInOrderBeforeTheLoopEnds()
    {
        QuitPath path;
        Corvane::Tests::DiagnosticCapture capture;
        QTimer::singleShot(0, [] {
            g_record << QStringLiteral("requested");
            QuitPath::requestQuit(QStringLiteral("a test"), 3);
        });
        QCOMPARE(QCoreApplication::exec(), 3);
        QCOMPARE(g_record, QStringList{QStringLiteral("requested")} + kAllSteps);
        QVERIFY(capture.shortTexts().contains(QStringLiteral("The app is ending (a test)")));
        QVERIFY(capture.lines().join(u'\n').contains(QStringLiteral("the step broke")));
        QVERIFY(QuitPath::quitting());
    }

    // A request while the steps run starts no second round.
    void aSecondRequestChangesNothing()
    {
        QuitPath path;
        QTimer::singleShot(0, [] {
            QuitPath::requestQuit(QStringLiteral("first"), 0);
            QuitPath::requestQuit(QStringLiteral("second"), 5);
        });
        QTimer::singleShot(10, [] { QuitPath::requestQuit(QStringLiteral("third"), 6); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(g_record, kAllSteps);
    }

    // SIGTERM and SIGINT take the same path; from the first on the signal has its default
    // action again, so a second one ends a stuck stop at once.
    void signalsTakeTheSamePath_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringLiteral("The app is ending (SIGTERM)");
        QTest::newRow("SIGINT") << int(SIGINT) << QStringLiteral("The app is ending (SIGINT)");
    }
    void signalsTakeTheSamePath()
    {
        QFETCH(int, signal);
        QFETCH(QString, reason);
        QuitPath path;
        path.watchSignals();
        QVERIFY(!hasDefaultAction(SIGTERM) && !hasDefaultAction(SIGINT));
        Corvane::Tests::DiagnosticCapture capture;
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(g_record, kAllSteps);
        QVERIFY(capture.shortTexts().contains(reason));
        QVERIFY(hasDefaultAction(SIGTERM) && hasDefaultAction(SIGINT));
    }
};

CORVANE_TEST_MAIN(TestQuitPath)
#include "tst_QuitPath.moc"
