/*
 * Checks how a RunMarker works out the way the previous run ended from a one-line file holding a
 * state word, a process id and a boot id. One case writes such lines by hand, with a second copy
 * of this executable standing in for a live instance. The other lets successive markers write and
 * read the same file.
 */
#include "platform/app/RunMarker.h"
#include "tests/helpers/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

using Corvane::Platform::ExecutionState;
using Corvane::Platform::RunMarker;

// QTest data columns need a registered metatype, and ExecutionState is used as one.
Q_DECLARE_METATYPE(ExecutionState)

// Started again by the test as "another instance of the program" that stays alive.
static const bool g_holdAsOtherInstance = [] {
    // This runs before main, so the copy never starts the tests. The sleep bounds its life in case
    // the test fails before killing it, and _Exit skips static destructors.
    if (qEnvironmentVariableIsSet("CORVANE_HOLD_AS_OTHER_INSTANCE")) {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::_Exit(0);
    }
    return false;
}();

namespace {

QString bootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // The kernel's text ends in a newline, which would otherwise break the marker line in two. A
    // file that can't be opened gives an empty id.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

// A failed QVERIFY here returns only from this helper, and the calling test goes on. The file is
// closed on return, so the marker reads the complete line.
void writeMarker(const QString& path, const QString& line)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line.toUtf8());
}

} // namespace

class TestRunMarker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previousStateFromTheMarker_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("otherInstanceAlive");
        QTest::addColumn<bool>("sameBoot");
        QTest::addColumn<ExecutionState>("expected");
        QTest::newRow("closed") << "closed" << false << true << ExecutionState::ClosedByUser;
        QTest::newRow("ended while running") << "running" << false << true << ExecutionState::NotRunning;
        QTest::newRow("ended while suspended") << "suspended" << false << true << ExecutionState::Terminated;
        QTest::newRow("other instance running") << "running" << true << true << ExecutionState::Running;
        QTest::newRow("other instance suspended") << "suspended" << true << true << ExecutionState::Suspended;
        // The process is alive, but the boot id differs, so its process id proves nothing about
        // the earlier run. The result is Terminated, where the row above gives Suspended.
        QTest::newRow("suspended before a reboot") << "suspended" << true << false << ExecutionState::Terminated;
        // A state word that isn't recognized falls back to NotRunning.
        QTest::newRow("garbage") << "\x01zz" << false << true << ExecutionState::NotRunning;
    }
    void previousStateFromTheMarker()
    {
        QFETCH(QString, state);
        QFETCH(bool, otherInstanceAlive);
        QFETCH(bool, sameBoot);
        QFETCH(ExecutionState, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run-state"));

        QProcess other;
        // Linux process ids stay below 4194305, so no live process can have this one.
        qint64 pid = 999999999;
        if (otherInstanceAlive) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("CORVANE_HOLD_AS_OTHER_INSTANCE"), QStringLiteral("1"));
            other.setProcessEnvironment(environment);
            other.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(other.waitForStarted());
            pid = other.processId();
        }
        writeMarker(path,
                    state + u' ' + QString::number(pid) + u' '
                        + (sameBoot ? bootId() : QStringLiteral("00000000-0000-0000-0000-000000000000")) + u'\n');

        RunMarker marker(path);
        QCOMPARE(marker.begin(), expected);
        // The first begin() has already replaced the line with "running" and this process's id.
        // The second call must repeat the first answer and not judge the new line.
        QCOMPARE(marker.begin(), expected);
        QCOMPARE(marker.previousState(), expected);
        if (otherInstanceAlive) {
            other.kill();
            other.waitForFinished();
        }
    }

    void eachRunTellsTheNext()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run-state"));
        RunMarker first(path);
        QCOMPARE(first.begin(), ExecutionState::NotRunning);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("running " + QByteArray::number(::getpid()) + ' '));
        first.markSuspended();
        // The file names this very process, which is alive, yet the answer is Terminated and not
        // Suspended: a marker's own process doesn't count as another instance.
        QCOMPARE(RunMarker(path).begin(), ExecutionState::Terminated);
        RunMarker third(path);
        // Closing works without begin() on this object, and overwrites the "running" line left by
        // the temporary marker above.
        third.markClosedByUser();
        QCOMPARE(RunMarker(path).begin(), ExecutionState::ClosedByUser);
    }
};

CORVANE_TEST_MAIN(TestRunMarker)
#include "tst_RunMarker.moc"
