#include "tests/helpers/TestMain.h"
#include "tests/integration/AppChildEnvironment.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The app under a virtual X server of its own, in a home of its own; it prints its pid first.
struct AppUnderX {
    QTemporaryDir home;
    QProcess process;
    QString printed;
    qint64 pid = 0;

    void start(const QProcessEnvironment& extra)
    {
        QProcessEnvironment env = Corvane::Tests::appChildEnvironment(home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Two findings in system libraries of the X path, not ours to mend, are off for this
        // child (the offscreen runs of the other tests keep both checks): the X keyboard
        // library's strndup reads past a name's end as the strict check counts it, and the GL
        // driver, unloaded at exit, leaves an allocation no suppression can name.
        QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
        sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
        sanitizer.replace(QStringLiteral("detect_leaks=1"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                       QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo pid $$; exec \"$0\""),
                       QStringLiteral(CORVANE_APP_BINARY)});
    }

    // Waits until a printed line matches; returns its match.
    QRegularExpressionMatch waitFor(const QRegularExpression& pattern, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            printed += QString::fromUtf8(process.readAllStandardOutput());
            const auto match = pattern.match(printed);
            if (match.hasMatch())
                return match;
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return match;
            process.waitForReadyRead(200);
        }
    }
};

} // namespace

class TestAppStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("xvfb-run is not installed");
    }

    // A real start: the window maps at its size in the skin's background, the first frame is
    // kept as a picture, and SIGTERM to the app's pid ends it in order with status 0.
    void windowMapsAndEndsInOrder()
    {
        const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/app-start.png");
        QFile::remove(picture);
        AppUnderX app;
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("CORVANE_TEST_FIRST_FRAME"), picture);
        app.start(extra);
        QVERIFY2(app.process.waitForStarted(), qPrintable(app.process.errorString()));

        const auto pid = app.waitFor(
            QRegularExpression(QStringLiteral("^pid (\\d+)$"), QRegularExpression::MultilineOption));
        QVERIFY2(pid.hasMatch(), qPrintable(app.printed));
        app.pid = pid.captured(1).toLongLong();
        const QString number = QStringLiteral("(-?[\\d.]+)");
        const auto window = app.waitFor(QRegularExpression(
            QStringLiteral("^geometry mainWindow %1 %1 %1 %1$").arg(number), QRegularExpression::MultilineOption));
        QVERIFY2(window.hasMatch(), qPrintable(app.printed + QString::fromUtf8(app.process.readAllStandardError())));
        QCOMPARE(window.captured(3).toDouble(), 1024.0);
        QCOMPARE(window.captured(4).toDouble(), 720.0);
        const auto frame = app.waitFor(QRegularExpression(
            QStringLiteral("^geometry rootFrame %1 %1 %1 %1$").arg(number), QRegularExpression::MultilineOption));
        QVERIFY2(frame.hasMatch(), qPrintable(app.printed));
        QCOMPARE(frame.captured(3).toDouble(), 1024.0);
        QCOMPARE(frame.captured(4).toDouble(), 720.0);
        QVERIFY2(app.printed.contains(QStringLiteral("picture ") + picture + QStringLiteral(" saved")),
                 qPrintable(app.printed));

        const QImage image(picture);
        QCOMPARE(image.size(), QSize(1024, 720));
        // The main page drawn: the menu's sidebar beside the content, not the black of a window
        // never drawn.
        const QRgb sidebar = image.pixel(135, 700);
        const QRgb content = image.pixel(700, 700);
        QVERIFY(sidebar != qRgb(0, 0, 0));
        QVERIFY(content != qRgb(0, 0, 0));
        QVERIFY(sidebar != content);

        QCOMPARE(::kill(static_cast<pid_t>(app.pid), SIGTERM), 0);
        QVERIFY(app.process.waitForFinished(30000));
        QCOMPARE(app.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.process.exitCode() == 0, app.process.readAllStandardError().constData());
        const QString log = Corvane::Tests::appChildLog(app.home.path());
        QVERIFY2(log.contains(QStringLiteral("Application started after NotRunning")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Corvane " CORVANE_VERSION " ")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("The app is ending (SIGTERM)")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("App closed")), qPrintable(log));
        // A clean end leaves no crash report behind.
        QVERIFY(QDir(app.home.path() + QStringLiteral("/.local/share/Corvane/Crash Reports"))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    // Without a display the program says so in one line and ends with 1.
    void noDisplayIsOneLine()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVANE_APP_BINARY), {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        QVERIFY2(!said.contains(u'\n'), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("xvfb-run -a")), qPrintable(said));
    }
};

CORVANE_TEST_MAIN(TestAppStart)
#include "tst_AppStart.moc"
