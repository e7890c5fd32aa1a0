/*
 * Runs the app as a child process in a throwaway home and checks from outside what it leaves in
 * its crash report folder after a fatal signal, after an orderly end and after the next start.
 * Each case first prepares the home on disk, then starts the app with an environment built for
 * that home, then reads reports and log back as plain files. That home is all the two runs of one
 * case share, so it has to outlive both.
 */
#include "tests/helpers/TestMain.h"
#include "tests/integration/AppChildEnvironment.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Initialised before main runs, so the helper has done its work before the application object
// exists.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Used for the crashing run and for the later ones, so that these differ only in
// CORVANE_TEST_CRASH, which the caller adds. The insert replaces the whole ASAN_OPTIONS value
// instead of adding to it.
QProcessEnvironment appEnvironment(const QString& home)
{
    QProcessEnvironment env = Corvane::Tests::appChildEnvironment(home);
    // The sanitizer's own report would come first and end the process its own way.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=0:handle_segv=0:handle_abort=0:allow_user_segv_handler=1"));
    return env;
}

QString readFile(const QString& path)
{
    // A file that can't be opened reads as an empty text, so the caller's search in it fails.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList reportsOf(const QString& home)
{
    // entryList gives bare names, so the folder goes back in front. A folder that doesn't exist
    // gives an empty list, just like one without reports. The order by name lets two lists be
    // compared directly.
    const QString folder = home + QStringLiteral("/.local/share/Corvane/Crash Reports");
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name))
        paths << folder + u'/' + name;
    return paths;
}

} // namespace

class TestCrashReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The app as a child that ends by a fault once it has started: the report names the signal
    // and carries the run before's log (as it was read at the start) under the heading; the
    // exit status shows the signal.
    void aFatalEndLeavesAReport_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("previousLog"); // null: there was none
        QTest::addColumn<bool>("musicFolderBlocked");
        QTest::addColumn<QString>("logText"); // what follows the heading
        QTest::newRow("SIGSEGV with the run before's log")
            << QStringLiteral("segv") << int(SIGSEGV) << QByteArray("\r\n[2026-01-01 10-00-00]: the run before\r\n")
            << false << QStringLiteral("\r\n[2026-01-01 10-00-00]: the run before\r\n");
        QTest::newRow("std::terminate ends in SIGABRT")
            << QStringLiteral("terminate") << int(SIGABRT) << QByteArray("older lines\r\n") << false
            << QStringLiteral("older lines\r\n");
        // The expected text starts at a closing bracket because the bracketed part before it isn't
        // fixed; the test below matches only the end for such a row.
        QTest::newRow("no log of a run before") << QStringLiteral("segv") << int(SIGSEGV) << QByteArray() << false
                                                << QStringLiteral("]: Log file not found");
        QTest::newRow("no log folder") << QStringLiteral("segv") << int(SIGSEGV) << QByteArray() << true
                                       << QStringLiteral("Library log folder error");
    }
    void aFatalEndLeavesAReport()
    {
        QFETCH(QString, fault);
        QFETCH(int, signal);
        QFETCH(QByteArray, previousLog);
        QFETCH(bool, musicFolderBlocked);
        QFETCH(QString, logText);
        QTemporaryDir home;
        // Null and empty differ here: a null array means that no log file is written at all.
        if (!previousLog.isNull()) {
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Music/Corvane Logs")));
            QFile log(home.path() + QStringLiteral("/Music/Corvane Logs/log-1.txt"));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(previousLog);
        }
        // Points the music folder at a path that is a regular file, so no log folder can be made
        // beneath it. Both files are closed at the end of this block, before the app starts.
        if (musicFolderBlocked) {
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/.config")));
            QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_MUSIC_DIR=\"$HOME/blocked\"\n");
            QFile blocked(home.path() + QStringLiteral("/blocked"));
            QVERIFY(blocked.open(QIODevice::WriteOnly));
        }
        QProcess app;
        QProcessEnvironment env = appEnvironment(home.path());
        env.insert(QStringLiteral("CORVANE_TEST_CRASH"), fault);
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(app.waitForFinished(60000));
        // On Unix, QProcess gives the number of the signal as the exit code of a crashed child, so
        // SIGSEGV shows as 11 on Linux.
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);
        QCOMPARE(app.exitCode(), signal);

        const QStringList reports = reportsOf(home.path());
        QCOMPARE(reports.size(), 1);
        const QString report = readFile(reports.first());
        // The line break belongs to the search: without it, signal 6 would also match a report
        // that says 64.
        QVERIFY2(report.contains(QStringLiteral("Signal: %1\n").arg(signal)), qPrintable(report));
        const qsizetype heading = report.indexOf(QStringLiteral("\n================ LOG ================\n"));
        QVERIFY2(heading >= 0, qPrintable(report));
        // 39 is the length of the heading searched for above: two line breaks, twice 16 equals
        // signs and the five characters of " LOG ". It must change together with that text.
        const QString afterHeading = report.mid(heading + 39);
        if (logText.startsWith(u']'))
            QVERIFY2(afterHeading.startsWith(u'[') && afterHeading.endsWith(logText), qPrintable(afterHeading));
        else
            QCOMPARE(afterHeading, logText);
        QVERIFY(report.contains(QStringLiteral("App id: 5c8b0e4a1f2d4e6b9a7c3d2e1f0a9b8c\n")));

        // The next start says that there is a report, and keeps it.
        if (musicFolderBlocked)
            return;
        // The environment is built anew without CORVANE_TEST_CRASH, so this run gets no fault to
        // raise.
        QProcess next;
        next.setProcessEnvironment(appEnvironment(home.path()));
        next.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(next.waitForStarted());
        // The log is written by another process, so it is read again until the line appears or the
        // time is up.
        QTRY_VERIFY_WITH_TIMEOUT(
            Corvane::Tests::appChildLog(home.path())
                .contains(QStringLiteral("An earlier run left a crash report: ") + reports.first()),
            30000);
        next.terminate();
        QVERIFY(next.waitForFinished(30000));
        QCOMPARE(next.exitCode(), 0);
        // The same single path as before: the old report stayed, and this run's orderly end added
        // none.
        QCOMPARE(reportsOf(home.path()), reports);
    }

    // A run that ends in order leaves no report, and an empty one of a run killed outright is
    // cleared at the next start.
    void aCleanEndLeavesNone()
    {
        QTemporaryDir home;
        const QString folder = home.path() + QStringLiteral("/.local/share/Corvane/Crash Reports");
        QVERIFY(QDir().mkpath(folder));
        // An empty file whose name fits the pattern of reportsOf, so it counts as a report until
        // the app removes it.
        QFile killed(folder + QStringLiteral("/crash-20260101-000000-1.txt"));
        QVERIFY(killed.open(QIODevice::WriteOnly));
        killed.close();
        QProcess app;
        app.setProcessEnvironment(appEnvironment(home.path()));
        app.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            Corvane::Tests::appChildLog(home.path()).contains(QStringLiteral("Main window opened")), 30000);
        // Had the planted file stayed beside this run's own, the count would be 2.
        QCOMPARE(reportsOf(home.path()).size(), 1); // this run's, still empty
        QVERIFY(
            !Corvane::Tests::appChildLog(home.path()).contains(QStringLiteral("An earlier run left a crash report")));
        app.terminate();
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(reportsOf(home.path()).isEmpty());
    }
};

CORVANE_TEST_MAIN(TestCrashReport)
#include "tst_CrashReport.moc"
