/*
 * Checks that fireAndForget() turns a failure nobody awaits into a single log line carrying the
 * given name and the reason, and that success leaves the log empty. failing() throws at a chosen
 * point, and the test hands it over either as a finished call or as a callable. DiagnosticCapture
 * has to exist before the launch, since a failure may be logged at once.
 */
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QTest>

#include <stdexcept>

using namespace Corvane::Platform;
using Corvane::Tests::DiagnosticCapture;

namespace {

enum class Failure { BeforeFirstWait, AfterAWait, FromPoolWork, NonStandard, ThrowingCallable };

// Takes the first four kinds of failure; ThrowingCallable is made in the test itself, because
// there no task comes into being.
QCoro::Task<int> failing(Failure failure)
{
    if (failure == Failure::BeforeFirstWait)
        throw std::runtime_error("broke at once");
    // The return type is spelled out because a body that only throws would be deduced as void.
    if (failure == Failure::FromPoolWork)
        co_return co_await runOnPool([]() -> int { throw std::runtime_error("broke on the pool"); });
    // Makes the coroutine suspend first, so that the throw happens after the caller already has
    // the task.
    co_await runOnPool([] {});
    // An int has no what(), so the log can only say that the exception is unknown.
    if (failure == Failure::NonStandard)
        throw 42;
    throw std::runtime_error("broke after a wait");
}

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestFireAndForget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logsEveryFailureWithItsName_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("asCallable");
        QTest::addColumn<QString>("reason");
        QTest::newRow("before first wait") << Failure::BeforeFirstWait << false << "broke at once";
        QTest::newRow("after a wait") << Failure::AfterAWait << false << "broke after a wait";
        QTest::newRow("from pool work") << Failure::FromPoolWork << true << "broke on the pool";
        QTest::newRow("not a std::exception") << Failure::NonStandard << true << "unknown exception";
        QTest::newRow("callable throws") << Failure::ThrowingCallable << true << "no task made";
    }

    void logsEveryFailureWithItsName()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, asCallable);
        QFETCH(QString, reason);
        DiagnosticCapture log;
        const QString what = QStringLiteral("report %1").arg(QTest::currentDataTag());
        if (failure == Failure::ThrowingCallable) {
            // The lambda has no co_await or co_return and so is a plain function: it throws out of
            // the call instead of storing the exception in a task.
            fireAndForget([]() -> QCoro::Task<int> { throw std::runtime_error("no task made"); }, what);
        } else if (asCallable) {
            fireAndForget([failure] { return failing(failure); }, what);
        } else {
            // QCoro tasks start eagerly, so with BeforeFirstWait the task already holds its
            // exception when it is passed in.
            fireAndForget(failing(failure), what);
        }
        // Polled because a failure after a wait is logged later; the exact count also catches a
        // failure logged twice.
        QTRY_COMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains(what), qPrintable(log.lines().first()));
        QVERIFY2(log.lines().first().contains(reason), qPrintable(log.lines().first()));
    }

    void successLogsNothing()
    {
        DiagnosticCapture log;
        bool done = false;
        fireAndForget(
            [&]() -> QCoro::Task<> {
                co_await runOnPool([] {});
                done = true;
            },
            QStringLiteral("quiet"));
        QTRY_VERIFY(done);
        // done is set before the coroutine has finished, so a line logged at its end gets a little
        // time to show up.
        QTest::qWait(10);
        QVERIFY(log.lines().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestFireAndForget)
#include "tst_FireAndForget.moc"
