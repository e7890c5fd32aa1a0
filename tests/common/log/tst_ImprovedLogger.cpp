/*
 * Runs the ImprovedLogger singleton against real files and checks rotation, entry format, order
 * under threads, dropping in a flood and recovery after a failed write. AddToLog() hands entries
 * to a writer, so content is read through currentLog(), which waits for that writer first. Logger,
 * settings, clock and log folder are shared by the tests; init() therefore closes the log, resets
 * the setting and deletes the folder, and the tests open the log themselves. cleanup() takes out
 * the clock and the diagnostic sink.
 */
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <thread>
#include <vector>

#include <sys/resource.h>

using Corvane::Common::FolderWorker;
using Corvane::Common::LocalSettings;
using Corvane::Common::Logs::ImprovedLogger;
using Corvane::Common::Logs::ImprovedLogMessage;
using Corvane::Platform::Clock;
using Corvane::Platform::ExecutionState;
using Corvane::Platform::FixedClock;

using Generations = QMap<QString, QByteArray>;
// Lets ExecutionState be a data column. Generations needs no such line, since Qt handles a QMap of
// known types by itself.
Q_DECLARE_METATYPE(ExecutionState)

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// QFile does not create folders, so put() relies on this call to bring the folder back after
// init() has deleted it.
QString logFolder() { return FolderWorker().GetFolderForLogging(); }

// Maps file names to contents. The map is sorted by name, so comparing two of them does not depend
// on directory order, and an unexpected extra file makes them differ.
Generations generations()
{
    Generations result;
    for (const QString& name : QDir(logFolder()).entryList(QDir::Files)) {
        QFile file(QDir(logFolder()).filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.insert(name, file.readAll());
    }
    return result;
}

// A failed QVERIFY here leaves only this helper; the test is marked as failed, but its body goes
// on. The QFile is closed at the end of each round, so the contents are on disk when put()
// returns.
void put(const Generations& files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(QDir(logFolder()).filePath(it.key()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

// Reading without the wait could miss entries that are still queued. A missing log-1.txt gives an
// empty array, the same as an empty file.
QByteArray currentLog()
{
    ImprovedLogger::Instance().WaitForWriter();
    return generations().value(QStringLiteral("log-1.txt"));
}

} // namespace

class TestImprovedLogger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The log is closed before its folder is deleted, so that the logger does not go on
        // writing to a removed file.
        ImprovedLogger::Instance().CloseLog();
        LocalSettings::SetUseAdvancedLog(QString());
        QDir(logFolder()).removeRecursively();
    }
    void cleanup()
    {
        // entryFormat() installs a clock that lives on its own stack, so the pointer must not stay
        // in place for the next test. Doing it here also covers a test that returns early on a
        // failed check.
        Clock::setCurrent(nullptr);
        Corvane::Platform::setDiagnosticSink(nullptr);
    }

    void rotationByPreviousRun_data()
    {
        QTest::addColumn<ExecutionState>("previous");
        QTest::addColumn<Generations>("before");
        QTest::addColumn<Generations>("after");
        const Generations three{{"log-1.txt", "one"}, {"log-2.txt", "two"}, {"log-3.txt", "three"}};
        // Rotation moves each text up by one number: "one" goes to log-2, "two" to log-3, "three"
        // is dropped, and log-1 starts empty.
        const Generations rotated{{"log-1.txt", ""}, {"log-2.txt", "one"}, {"log-3.txt", "two"}};
        QTest::newRow("not running rotates") << ExecutionState::NotRunning << three << rotated;
        QTest::newRow("closed by user rotates") << ExecutionState::ClosedByUser << three << rotated;
        // After these three states the earlier session is continued, so no file moves and log-1
        // keeps its text.
        QTest::newRow("running appends") << ExecutionState::Running << three << three;
        QTest::newRow("suspended appends") << ExecutionState::Suspended << three << three;
        QTest::newRow("terminated appends") << ExecutionState::Terminated << three << three;
        QTest::newRow("only the current file") << ExecutionState::NotRunning << Generations{{"log-1.txt", "one"}}
                                               << Generations{{"log-1.txt", ""}, {"log-2.txt", "one"}};
        // log-3 goes away even though there is no log-2 to take its place, so the oldest file is
        // removed whether or not another follows it.
        QTest::newRow("gap in the generations")
            << ExecutionState::ClosedByUser << Generations{{"log-1.txt", "one"}, {"log-3.txt", "three"}}
            << Generations{{"log-1.txt", ""}, {"log-2.txt", "one"}};
        QTest::newRow("nothing yet") << ExecutionState::NotRunning << Generations{} << Generations{{"log-1.txt", ""}};
        // Names are matched by case: "Log-1.txt" is a foreign file and must be neither moved nor
        // deleted.
        QTest::newRow("other files stay")
            << ExecutionState::NotRunning << Generations{{"log-1.txt", "one"}, {"Log-1.txt", "other"}}
            << Generations{{"log-1.txt", ""}, {"log-2.txt", "one"}, {"Log-1.txt", "other"}};
    }
    void rotationByPreviousRun()
    {
        QFETCH(ExecutionState, previous);
        QFETCH(Generations, before);
        QFETCH(Generations, after);
        put(before);
        QVERIFY(ImprovedLogger::Instance().OpenLogAfter(previous));
        QVERIFY(ImprovedLogger::Instance().IsLogOpened());
        // The files are read without waiting for the writer, so rotation has to be finished when
        // OpenLogAfter() returns.
        QCOMPARE(generations(), after);
    }

    void appendsToTheEndOfTheCurrentFile()
    {
        put({{"log-1.txt", "earlier run"}});
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), true));
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("resumed"), QString()));
        // An entry begins with its own line break, which separates it from earlier text that ended
        // without one.
        QVERIFY(currentLog().startsWith("earlier run\r\n["));
        // The empty detail still takes up a line in the full form, hence two line breaks at the
        // end.
        QVERIFY(currentLog().endsWith("]: resumed\r\n\r\n"));
    }

    void entryFormat_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("advancedSetting");
        QTest::addColumn<QString>("fullLog");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("afternoon, full form")
            << QTime(13, 5, 9) << QString() << "detail" << QByteArray("\r\n[2026-12-21 13-05-09]: what\r\ndetail\r\n");
        // Half past midnight must give 00, not 12, and 13:05:09 above must give 13, so the hour
        // runs from 0 to 23.
        QTest::newRow("after midnight, empty detail")
            << QTime(0, 30, 0) << QString("") << QString() << QByteArray("\r\n[2026-12-21 00-30-00]: what\r\n\r\n");
        // Only the exact text "true" selects the short form; "True" leaves the detail line in.
        QTest::newRow("other setting text keeps the full form")
            << QTime(23, 59, 59) << "True"
            << "d" << QByteArray("\r\n[2026-12-21 23-59-59]: what\r\nd\r\n");
        QTest::newRow("true selects the short form") << QTime(12, 0, 0) << "true"
                                                     << "detail" << QByteArray("\r\n[2026-12-21 12-00-00]: what\r\n");
    }
    void entryFormat()
    {
        QFETCH(QTime, time);
        QFETCH(QString, advancedSetting);
        QFETCH(QString, fullLog);
        QFETCH(QByteArray, entry);
        // The clock is set in UTC and the expected entries show the same hour, so the result does
        // not depend on the time zone of the machine.
        FixedClock clock(QDateTime(QDate(2026, 12, 21), time, Qt::UTC));
        Clock::setCurrent(&clock);
        LocalSettings::SetUseAdvancedLog(advancedSetting);
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("what"), fullLog));
        // Compares the whole file, which also shows that opening the log writes no header of its
        // own.
        QCOMPARE(currentLog(), entry);
    }

    void nothingBeforeTheLogOpensOrWhenLoggingIsOff()
    {
        // An entry added while no log is open is discarded, not kept for later: it must still be
        // absent after the log opens below.
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("too early"), QString()));
        // Opening with logging off reports success but creates no file.
        QVERIFY(ImprovedLogger::Instance().OpenLog(false, QStringLiteral("log"), false));
        QVERIFY(!QFile::exists(QDir(logFolder()).filePath(QStringLiteral("log-1.txt"))));
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("off"), QString()));
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("on"), QString()));
        const QByteArray log = currentLog();
        QVERIFY(!log.contains("too early"));
        QVERIFY(!log.contains("off"));
        QVERIFY(log.contains("]: on\r\n"));
    }

    void concurrentThreadsArriveCompleteAndInOrder()
    {
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        // 8 threads with 250 entries each make 2000, and the final count allows for none being
        // dropped.
        constexpr int kThreads = 8;
        constexpr int kEach = 250;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kEach; ++i)
                    ImprovedLogger::Instance().AddToLog(
                        ImprovedLogMessage(QStringLiteral("thread %1 entry %2").arg(t).arg(i), QStringLiteral("x")));
            });
        }
        for (auto& thread : threads)
            thread.join();
        const QString log = QString::fromUtf8(currentLog());
        // One digit is enough for the thread number, since it runs from 0 to 7.
        const QRegularExpression entry(
            QStringLiteral("\r\n\\[\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\]: thread (\\d) entry (\\d+)\r\nx\r\n"));
        // Holds the next entry number expected from each thread. Order is checked within a thread
        // only; the threads may mix freely.
        std::vector<int> next(kThreads, 0);
        qsizetype consumed = 0;
        int count = 0;
        for (auto it = entry.globalMatch(log); it.hasNext();) {
            const auto match = it.next();
            // A match has to start exactly where the last one ended, so a torn or interleaved
            // entry shows up as a gap.
            QCOMPARE(match.capturedStart(), consumed);
            consumed = match.capturedEnd();
            const int t = match.captured(1).toInt();
            QCOMPARE(match.captured(2).toInt(), next[t]);
            ++next[t];
            ++count;
        }
        // Catches leftover text after the last complete entry.
        QCOMPARE(consumed, log.size());
        QCOMPARE(count, kThreads * kEach);
    }

    void aFloodDropsTheOldestAndSaysHowMany()
    {
        // The short form keeps an entry to one line, which the expression below depends on.
        LocalSettings::SetUseAdvancedLog(QStringLiteral("true"));
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        constexpr int kTotal = 100000;
        for (int i = 0; i < kTotal; ++i)
            ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("e%1").arg(i), QString()));
        const QString log = QString::fromUtf8(currentLog());
        // Matches either an entry, with its index in group 1, or the logger's own notice, with the
        // number of dropped entries in group 2.
        const QRegularExpression line(
            QStringLiteral("\\]: (?:e(\\d+)|ImprovedLogger: (\\d+) older entries were dropped[^\r]*)\r\n"));
        int written = 0;
        int dropped = 0;
        int last = -1;
        for (auto it = line.globalMatch(log); it.hasNext();) {
            const auto match = it.next();
            // An empty group 1 marks a notice. Several may occur in one run, so their numbers are
            // added up.
            if (match.captured(1).isEmpty()) {
                dropped += match.captured(2).toInt();
                continue;
            }
            const int index = match.captured(1).toInt();
            // Strictly rising indexes rule out both duplicates and reordering; gaps are allowed,
            // as dropped entries leave them.
            QVERIFY(index > last);
            last = index;
            ++written;
        }
        // Every entry is either in the file or counted as dropped, and the newest made it.
        QCOMPARE(written + dropped, kTotal);
        QCOMPARE(last, kTotal - 1);
        // Entries are given up only for lack of room, so at least a full queue must have reached
        // the file.
        QVERIFY(written >= ImprovedLogger::kQueueLimit);
    }

    void loggingGoesOnAfterAFailedWrite()
    {
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("first"), QString()));
        // currentLog() has waited for the writer, so this size is final and can serve as the limit
        // below.
        const QByteArray before = currentLog();

        // No byte more may be written to any file: the next entry fails.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error instead.
        rlimit original{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &original), 0);
        // Only the soft limit is changed. The hard limit stays as it was, so the original value
        // can be set again afterwards.
        rlimit tight = original;
        tight.rlim_cur = static_cast<rlim_t>(before.size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("lost"), QString()));
        // The writer must try the entry while the limit still holds; without this wait, "lost"
        // could be written after the limit is lifted.
        ImprovedLogger::Instance().WaitForWriter();
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &original), 0);
        std::signal(SIGXFSZ, previousHandler);

        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("after"), QString()));
        const QByteArray log = currentLog();
        // The failed write must leave the earlier text untouched, and the next entry must arrive
        // without the log being opened again.
        QVERIFY(log.startsWith(before));
        QVERIFY(!log.contains("lost"));
        QVERIFY(log.endsWith("]: after\r\n\r\n"));
    }

    void platformDiagnosticsReachTheLog()
    {
        QVERIFY(ImprovedLogger::Instance().OpenLog(true, QStringLiteral("log"), false));
        // This call does not go through the logger. Because cleanup() clears the sink after each
        // test, OpenLog() has to connect the logger again.
        Corvane::Platform::diagnosticLog(QStringLiteral("pool task failed"), QStringLiteral("what it was"));
        QVERIFY(currentLog().contains("]: pool task failed\r\nwhat it was\r\n"));
    }
};

CORVANE_TEST_MAIN(TestImprovedLogger)
#include "tst_ImprovedLogger.moc"
