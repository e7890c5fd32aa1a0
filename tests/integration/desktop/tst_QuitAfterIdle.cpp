#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/RecordingDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QTest>

using Corvane::Tests::DesktopPeers;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::RecordingDesktop;
using Corvane::Tests::SceneRects;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Each thread's voluntary context switches (its wake-ups after a wait), by "tid name".
QMap<QString, qint64> wakeUps(qint64 pid)
{
    QMap<QString, qint64> counts;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + u'/' + tid + QStringLiteral("/comm"));
        QFile status(tasks + u'/' + tid + QStringLiteral("/status"));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QString name = tid + u' ' + QString::fromUtf8(comm.readAll()).trimmed();
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                counts[name] = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return counts;
}

// How long one measurement spans, and what the UI thread may do in it: the clock that counts
// the lists' times ticks once a second; twice covers a wake-up of the event loop around it.
constexpr int kSpanMs = 2000;
constexpr double kUiWakeUpsPerSecond = 2.5;
// What a page still loading may take to finish once hidden: its data and images, not a
// running animation, which never ends.
constexpr int kHiddenSettleMs = 10000;

// Measures the app's wake-ups span by span until its UI thread wakes no more than the clock.
class UiWakeUps {
public:
    explicit UiWakeUps(qint64 pid)
        : m_pid(pid)
        , m_uiThread(QString::number(pid) + QStringLiteral(" corvane"))
    {
    }

    // True once a span's UI rate is the clock's, within the timeout.
    bool settles(int timeoutMs)
    {
        return DesktopSession::waitUntil(
            [&] {
                const auto before = wakeUps(m_pid);
                QElapsedTimer span;
                span.start();
                QTest::qWait(kSpanMs);
                const auto after = wakeUps(m_pid);
                const double seconds = double(span.elapsed()) / 1000;
                m_rates.clear();
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    const double rate = double(it.value() - before.value(it.key())) / seconds;
                    if (rate > 0)
                        m_rates.append(QStringLiteral("%1 %2/s").arg(it.key()).arg(rate, 0, 'f', 1));
                }
                m_uiRate = double(after.value(m_uiThread) - before.value(m_uiThread)) / seconds;
                return m_uiRate <= kUiWakeUpsPerSecond;
            },
            timeoutMs);
    }

    double uiRate() const { return m_uiRate; }
    // Each thread's rate over the last span, for a failure's message.
    QString rates() const { return m_rates.join(QStringLiteral("; ")); }

private:
    qint64 m_pid;
    QString m_uiThread;
    QStringList m_rates;
    double m_uiRate = 0;
};

} // namespace

class TestQuitAfterIdle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!DesktopSession::toolsPresent() || !DesktopPeers::toolsPresent())
            QSKIP("Xvfb, dbus-daemon, xdotool, ImageMagick, icecast2, ezstream, lame or ffmpeg is missing");
    }

    // Left alone on the dashboard, the app soon wakes only for its one-second clock; hidden
    // then, it stays as quiet: nothing it runs keeps the UI thread busy for a window no one
    // sees. Ended then, it leaves nothing behind.
    void idleHiddenWindowStaysQuietAndQuitsClean()
    {
        QString error;
        RecordingDesktop desk;
        QVERIFY2(desk.start(QStringLiteral("QuitAfterIdle"), {}, &error), qPrintable(error));
        const QString station = QString::fromLatin1(DesktopPeers::kDemoStation);
        QVERIFY(desk.session().waitForScene([&](const SceneRects& s) {
            return s.page() == u"DashboardPage" && s.findWithText(QStringLiteral("dashboardTile"), station);
        }));
        const qint64 pid = desk.session().appPid();
        UiWakeUps ui(pid);
        QVERIFY2(ui.settles(30000), qPrintable(ui.rates()));
        qInfo("app_shown_ui_wakeups value=%.1f unit=/s target=%.1f", ui.uiRate(), kUiWakeUpsPerSecond);

        // Unmapped, as a desktop hides a minimised window.
        const QString window = desk.input().windowOf(pid);
        QVERIFY(!window.isEmpty());
        QVERIFY(desk.input().run({QStringLiteral("windowunmap"), window}));
        QVERIFY2(ui.settles(3 * kSpanMs), qPrintable(ui.rates()));
        qInfo("app_hidden_ui_wakeups value=%.1f unit=/s target=%.1f", ui.uiRate(), kUiWakeUpsPerSecond);

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
    // Hidden just as the dashboard first shows, while its tiles still fill and the start's
    // rings and fades would run: nothing keeps animating for the unexposed window, so the UI
    // thread soon wakes only for the clock, as it does once the shown page has settled.
    void windowHiddenAsDashboardAppearsStaysQuiet()
    {
        QString error;
        RecordingDesktop desk;
        QVERIFY2(desk.start(QStringLiteral("HiddenAtStart"), {}, &error), qPrintable(error));
        QVERIFY(desk.session().waitForScene([](const SceneRects& s) { return s.page() == u"DashboardPage"; }));
        const qint64 pid = desk.session().appPid();
        const QString window = desk.input().windowOf(pid);
        QVERIFY(!window.isEmpty());
        QVERIFY(desk.input().run({QStringLiteral("windowunmap"), window}));
        UiWakeUps ui(pid);
        QVERIFY2(ui.settles(kHiddenSettleMs), qPrintable(ui.rates()));
        qInfo("app_hidden_at_start_ui_wakeups value=%.1f unit=/s target=%.1f", ui.uiRate(), kUiWakeUpsPerSecond);

        QVERIFY2(desk.endClean(&error), qPrintable(error));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuitAfterIdle)
#include "tst_QuitAfterIdle.moc"
