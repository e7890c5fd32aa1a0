#include "tests/support/ScriptedStreamServer.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using Corvane::Tests::ScriptedStreamServer;

namespace {

// A stopped recording ends within this, or the test counts a hang.
constexpr int ExitDeadlineMs = 10000;

struct Run {
    std::unique_ptr<QTemporaryDir> out = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray printed;
};

} // namespace

class TestProbeExitLoop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Recording, then SIGTERM the way a desktop session ends the app: every run ends at once,
    // with status 0 and no sanitizer report.
    void recordingEndsAtSigterm()
    {
        ScriptedStreamServer server;
        QVERIFY(server.start());
        // Paced, about 320 kB/s for half a minute: the recording has audio on disk within a
        // second, and no run writes much more than that before its stop.
        ScriptedStreamServer::Script script{
            ScriptedStreamServer::awaitRequest(),
            ScriptedStreamServer::send(ScriptedStreamServer::header(
                "HTTP/1.0 200 OK", {"Content-Type: audio/mpeg", "icy-metaint: 1000", "icy-br: 128", "icy-name: Loop"}))};
        const QByteArray blocks = ScriptedStreamServer::block(QByteArray(1000, '\0')).repeated(16);
        for (int i = 0; i < 600; ++i)
            script << ScriptedStreamServer::send(blocks) << ScriptedStreamServer::pause(50);
        script << ScriptedStreamServer::hold();
        server.setScript(script);

        const QRegularExpression recording(QStringLiteral("recording: [1-9][0-9]* bytes"));
        constexpr int runs = 200;
        constexpr int atOnce = 10;
        int ended = 0;
        while (ended < runs) {
            std::vector<Run> batch(std::min(atOnce, runs - ended));
            for (Run& run : batch) {
                run.process->setProcessChannelMode(QProcess::MergedChannels);
                run.process->start(QStringLiteral(CORVANE_PROBE_PATH),
                                   {QStringLiteral("record"), server.url(), QStringLiteral("--out"), run.out->path()});
            }
            for (Run& run : batch) {
                QVERIFY2(run.process->waitForStarted(ExitDeadlineMs), qPrintable(run.process->errorString()));
                // Once audio is on disk: a stop before that rightly finishes nothing.
                while (!recording.match(QString::fromUtf8(run.printed)).hasMatch()
                       && run.process->state() == QProcess::Running && run.process->waitForReadyRead(30000))
                    run.printed += run.process->readAll();
                QVERIFY2(recording.match(QString::fromUtf8(run.printed)).hasMatch(), run.printed.constData());
                run.process->terminate();
            }
            for (Run& run : batch) {
                const bool finished = run.process->waitForFinished(ExitDeadlineMs);
                run.printed += run.process->readAll();
                if (!finished)
                    run.process->kill();
                const QString text = QStringLiteral("run %1: %2").arg(ended + 1).arg(QString::fromUtf8(run.printed));
                QVERIFY2(finished, qPrintable(QStringLiteral("hung; ") + text));
                QVERIFY2(run.process->exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("crashed; ") + text));
                QVERIFY2(run.process->exitCode() == 0, qPrintable(text));
                QVERIFY2(!run.printed.contains("Sanitizer") && !run.printed.contains("runtime error"), qPrintable(text));
                ++ended;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestProbeExitLoop)
#include "tst_ProbeExitLoop.moc"
