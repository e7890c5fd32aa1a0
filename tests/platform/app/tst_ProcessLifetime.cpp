/*
 * Starts a helper program 200 times against a local TLS server and checks that each run ends
 * cleanly while work is still pending. The runs go in batches of eight, each child getting the
 * server's address, the certificate to trust and a folder of its own. A run fails if it hangs,
 * crashes, returns a nonzero code or prints a sanitizer report.
 */
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::TestCertificate;

namespace {

// The program ends within this after main returns, or the test counts a hang.
constexpr int ExitDeadlineMs = 10000;

} // namespace

class TestProcessLifetime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Main returns with TLS transfers, pool timer ticks, a delay and a download under way: the
    // process still ends at once, with status 0 and no sanitizer report, run after run.
    void endsWithWorkUnderWay()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TestCertificate certificate;
        QVERIFY(certificate.make(folder.path(), QStringLiteral("IP:127.0.0.1")));
        HttpTestServer server;
        QVERIFY(server.startTls(certificate.certificateFile, certificate.keyFile));
        HttpTestRoute ok;
        ok.body = QByteArray(4096, 'x');
        server.setFallback([ok](const auto&) { return ok; });
        HttpTestRoute slow;
        slow.body = QByteArray(1 << 20, 'e');
        // Sixty seconds is far beyond the ten-second exit deadline, so a transfer of this body is
        // still unfinished when the child should be gone.
        slow.bodyDelayMs = 60000;
        server.setPathRoute(QStringLiteral("/slow"), slow);

        const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane_exit_child");
        constexpr int runs = 200;
        constexpr int atOnce = 8;
        int started = 0;
        int ended = 0;
        // With 200 runs and 8 at once this makes 25 rounds. The check on started inside would cut
        // the last batch short if the numbers didn't divide evenly.
        while (ended < runs) {
            std::vector<std::unique_ptr<QProcess>> batch;
            std::vector<std::unique_ptr<QTemporaryDir>> homes;
            for (int i = 0; i < atOnce && started < runs; ++i, ++started) {
                homes.push_back(std::make_unique<QTemporaryDir>());
                auto process = std::make_unique<QProcess>();
                // Sanitizer reports go to standard error. Merging the channels lets one readAll
                // catch them together with the normal output.
                process->setProcessChannelMode(QProcess::MergedChannels);
                process->start(child, {server.url(QStringLiteral("/")), certificate.certificateFile, homes.back()->path()});
                batch.push_back(std::move(process));
            }
            // Children are waited for in start order, so a later one keeps running while the
            // earlier ones are checked.
            for (auto& process : batch) {
                QVERIFY2(process->waitForStarted(ExitDeadlineMs), qPrintable(process->errorString()));
                QElapsedTimer clock;
                clock.start();
                const bool finished = process->waitForFinished(ExitDeadlineMs);
                const QByteArray printed = process->readAll();
                // Killed before the checks below, because a failing QVERIFY2 returns from the test
                // at once.
                if (!finished)
                    process->kill();
                const QString run = QStringLiteral("run %1: %2").arg(ended + 1).arg(QString::fromUtf8(printed));
                QVERIFY2(finished, qPrintable(QStringLiteral("hung; ") + run));
                QVERIFY2(process->exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("crashed; ") + run));
                QVERIFY2(process->exitCode() == 0, qPrintable(run));
                // Checked apart from the exit code, since some sanitizer reports, such as those
                // with "runtime error", can be printed without ending the process.
                QVERIFY2(!printed.contains("Sanitizer") && !printed.contains("runtime error"), qPrintable(run));
                ++ended;
            }
        }
    }
};

CORVANE_TEST_MAIN(TestProcessLifetime)
#include "tst_ProcessLifetime.moc"
