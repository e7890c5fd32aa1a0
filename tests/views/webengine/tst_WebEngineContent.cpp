/*
 * Tests banner content drawn by the web engine: which addresses it may load, which go to the
 * browser, and when the plain card must appear in its place. Cases that need the engine start this
 * same program again as an unprivileged child that runs just that case, and the parent judges it
 * by its exit. In the child, initTestCase makes a certificate, has the engine trust it and starts
 * one TLS and one plain server. The cases then set a source, wait for the engine item, and read
 * its title, colour, signals and the servers' request lists.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/WebContentMarkup.h"
#include "views/banner/webengine/WebContentNavigation.h"
#include "views/banner/webengine/WebEngineSandbox.h"
#include "views/module/ViewsModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QMetaMethod>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::QuickHarness;
using Corvane::Tests::TestBrowser;
using Corvane::Views::ViewsModule;
using Corvane::Views::WebContentNavigation;
using Corvane::Views::WebEngineSandbox;
using Decision = Corvane::Views::WebContentNavigation::Decision;

// Home and display are set up in this order during static initialisation, before main creates the
// QGuiApplication. A child is a new run of the program and so goes through both again.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// The fixture page: one colour over the whole window, a title that says whether the page sees
// a bridge to the app, and a link over all of it.
QByteArray page(const QByteArray& link, const QByteArray& target = {})
{
    // The title starts as "loading" and changes only when the script runs, so waiting for "no
    // bridge" proves both that scripts ran and that no bridge object was visible. The link goes
    // into the attribute as it is and must not contain a double quote.
    return "<!DOCTYPE html><html><head><title>loading</title><style>"
           "html,body{margin:0;height:100%;background:#1e90ff}"
           "a{position:fixed;left:0;top:0;right:0;bottom:0;display:block}"
           "</style></head><body>"
           "<a id=\"link\" href=\""
        + link + "\"" + (target.isEmpty() ? QByteArray() : " target=\"" + target + "\"")
        + "></a><script>document.title = (typeof qt === 'undefined' && typeof QWebChannel === 'undefined')"
          " ? 'no bridge' : 'bridge';</script></body></html>";
}

HttpTestRoute html(const QByteArray& body)
{
    HttpTestRoute route;
    route.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    route.body = body;
    return route;
}

// The live web engine helper processes below this one (renderers, zygotes, the GPU process);
// helpers that ended and came to this process as orphans are reaped.
int engineProcesses()
{
    // A snapshot of the process table by pid. Every live process is recorded, not just the
    // engine's helpers, because the walk up to this process passes through the ones in between.
    QHash<qint64, qint64> parents;
    QHash<qint64, QByteArray> names;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process can end between the listing and this open; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name stands in parentheses and may itself hold spaces or a closing parenthesis, so
        // it runs from the first "(" to the last ")". From "42 (QtWebEngineProc) S 17 ..." the
        // rest splits into "S", the state, and "17", the parent.
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 2)
            continue;
        // An ended process that nobody has collected is not counted. Waiting for this one pid
        // leaves the exit status of other children, such as those of QProcess, alone; for a
        // process that is not our child the call fails without effect.
        if (fields.at(0) == "Z") {
            if (line.mid(open + 1, close - open - 1).startsWith("QtWebEngineProc"))
                ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
            continue;
        }
        names.insert(pid, line.mid(open + 1, close - open - 1));
        parents.insert(pid, fields.at(1).toLongLong());
    }
    const qint64 self = ::getpid();
    int count = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // The kernel keeps 15 characters of a process name, which is why the helper's name is
        // compared in this cut form.
        if (!it.value().startsWith("QtWebEngineProc"))
            continue;
        // Climbs from parent to parent: a helper 50 with parent 40, whose parent is this process,
        // counts once. A pid missing from the snapshot gives 0, which ends the loop just as pid 1
        // does.
        for (qint64 up = parents.value(it.key()); up > 1; up = parents.value(up)) {
            if (up == self) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Marks a program started by runChild.
const char* const childMark = "CORVANE_WEBENGINE_TEST_CHILD";

// The mark is in the environment, so whatever a child starts inherits it too; this keeps a child
// from starting children of its own for the same case.
bool isChild() { return qEnvironmentVariableIsSet(childMark); }

// Runs one case of this program in a fresh child, the web engine's processes being the
// program's for its whole life; as root the child runs as nobody, a user the engine's sandbox
// can run as.
bool runChild(const QString& testCase, QString* output, const QStringList& extraEnvironment = {})
{
    QProcess child;
    // One stream keeps the child's test messages and the engine's errors in order for the parent's
    // failure text.
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childMark), QStringLiteral("1"));
    // Splits at the first "=" only, so the value keeps any later ones. These entries come last and
    // replace inherited variables of the same name.
    for (const QString& entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(environment);
    const QString self = QCoreApplication::applicationFilePath();
    // The supplementary groups are cleared as well, since changing only the user and group would
    // leave root's in place. The "--" ends the options of setpriv, which then becomes the test
    // program itself.
    if (::geteuid() == 0)
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), QStringLiteral("--"), self, testCase});
    else
        child.start(self, {testCase});
    // Waits up to five minutes, which has to cover the longest waits inside a case. A program that
    // could not be started also ends up here with false.
    const bool finished = child.waitForFinished(300000);
    *output = QString::fromLocal8Bit(child.readAll());
    // A timeout, a crash and a failed check all count as failure; the output is filled in each
    // case so that the caller can print it.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Gives the form QTest takes on its command line to run a single data row, such as
// "noEngineProcessUntilContentIsSet:http content". Without a data row the tag is null and the
// function name stands alone. It is passed as one argument, so spaces in the tag do no harm.
QString currentCase()
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const char* tag = QTest::currentDataTag();
    return tag ? function + QLatin1Char(':') + QString::fromLatin1(tag) : function;
}

// Trusts the fixture's certificate in the engine's certificate store of this user.
bool trust(const QString& certificateFile)
{
    // This folder below the home directory is where the engine looks for user certificates on
    // Linux; the "sql:" prefix selects the SQLite form of the store.
    const QString store = QStringLiteral("sql:") + g_home + QStringLiteral("/.pki/nssdb");
    if (!QDir().mkpath(g_home + QStringLiteral("/.pki/nssdb")))
        return false;
    // The tool's messages go straight to this program's output, where the parent collects them
    // with the rest.
    const auto certutil = [](const QStringList& arguments) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QStringLiteral("certutil"), arguments);
        return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    };
    // The store has to exist before a certificate can be added, so a failed first step skips the
    // second. In "CP,," the first field, for TLS, trusts the certificate as an issuer and as a
    // peer; the empty fields give no trust for mail or code signing.
    return certutil({QStringLiteral("-N"), QStringLiteral("-d"), store, QStringLiteral("--empty-password")})
        && certutil({QStringLiteral("-A"), QStringLiteral("-d"), store, QStringLiteral("-n"), QStringLiteral("fixture"),
                     QStringLiteral("-t"), QStringLiteral("CP,,"), QStringLiteral("-i"), certificateFile});
}

// The content item in a window, showing the source.
bool openContent(QuickHarness& harness, const QString& source)
{
    // The import path must be ready before the markup is loaded, and the root exists only after
    // it. True means that the source was set, not that a page has loaded: the callers wait for the
    // engine item themselves.
    ViewsModule::prepareEngine(harness.engine());
    if (!harness.openData(Corvane::Tests::webContentMarkup, 600, 200))
        return false;
    harness.root()->setProperty("source", source);
    return true;
}

// The page follows its link as a click on it would.
bool followLink(QQuickItem* view)
{
    // True says only that the call was made. The script runs later in the page's process, so
    // callers wait for a signal or for the browser.
    return QMetaObject::invokeMethod(view, "runJavaScript",
                                     Q_ARG(QString, QStringLiteral("document.getElementById('link').click()")));
}

// Finds a signal by its name alone, so the tests need not spell out the engine's parameter types.
// The search includes inherited methods. An unknown name gives an invalid method, and a spy made
// from it fails the callers' isValid checks.
QMetaMethod signalNamed(const QObject* object, const char* name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return method;
    }
    return {};
}

// Looks at the middle pixel and lets each channel differ by up to 7, so a red of 30 matches 23 to
// 37. A grab that failed is null and must be turned away before its pixels are read.
bool showsColour(const QImage& grab, QRgb colour)
{
    if (grab.isNull())
        return false;
    const QRgb centre = grab.pixel(grab.width() / 2, grab.height() / 2);
    return qAbs(qRed(centre) - qRed(colour)) < 8 && qAbs(qGreen(centre) - qGreen(colour)) < 8
        && qAbs(qBlue(centre) - qBlue(colour)) < 8;
}

} // namespace

// Each case with the engine runs in its own child, unprivileged.
#define RUN_IN_CHILD()                                                                                                 \
    if (!isChild()) {                                                                                                  \
        QString output;                                                                                                \
        QVERIFY2(runChild(currentCase(), &output), qPrintable(output));                                                \
        return;                                                                                                        \
    }

// The rule cases run directly in the parent. An engine case runs twice over: the parent's pass
// only starts the child and returns, and the code after that check runs in the child, which has
// its own members and shares no state with other cases.
class TestWebEngineContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Corvane::Common::LocalSettings::SetDeviceFamily(Corvane::Common::DeviceFamily::DESKTOP);
        // The parent stops here, so its servers never start and no certificate is made. Code that
        // runs in the parent must not use m_tls or m_plain.
        if (!isChild())
            return;
        QVERIFY(::geteuid() != 0);
        // Said once here rather than as a missing engine in every case.
        const bool switchedOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
            || qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS");
        // The children of noSandboxGetsTheCard set one of these variables on purpose; without this
        // exception they could fail here before reaching their own case.
        QVERIFY2(switchedOff || WebEngineSandbox::canRun(QCoreApplication::arguments()),
                 "the engine's sandbox cannot run here: it needs user namespaces for unprivileged users");
        QVERIFY2(g_display.running(), qPrintable(g_display.error()));
        QVERIFY(m_folder.isValid());
        Corvane::Tests::TestCertificate certificate;
        // The certificate names only this address, which is the host the content is loaded from.
        QVERIFY(certificate.make(m_folder.path(), QStringLiteral("IP:127.0.0.1")));
        // The trust must be in place before a case starts the engine, or its first https load
        // could be refused for the unknown certificate.
        QVERIFY(trust(certificate.certificateFile));
        QVERIFY(m_tls.startTls(certificate.certificateFile, certificate.keyFile));
        QVERIFY(m_plain.start());
        // The plain server has a real page to give, so http content that did get loaded would
        // leave a request behind and be noticed.
        m_plain.setRoute(QStringLiteral("/page"), html(page("#")));
    }

    // Stays in the parent on purpose, because runChild would give up root. The engine has to be
    // refused before any helper process starts, and the card takes its place.
    void rootGetsTheCard()
    {
        if (::geteuid() != 0 || isChild())
            QSKIP("the engine's refusal of root needs root");
        QuickHarness harness;
        QVERIFY2(openContent(harness, QStringLiteral("https://127.0.0.1:9/page")), qPrintable(harness.errorString()));
        QVERIFY(harness.find(QStringLiteral("webContentCard"))->isVisible());
        QVERIFY(!harness.find(QStringLiteral("webContentEngine")));
        QCOMPARE(engineProcesses(), 0);
    }

    // The frame flag matters for a foreign https host: as the main page it goes to the browser, as
    // a frame inside the content it loads. The refused addresses are refused in either place.
    void navigationRules_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<Decision>("decision");
        QTest::newRow("the content's own https host loads")
            << QStringLiteral("https://banners.example/next") << true << Decision::Load;
        QTest::newRow("its host compares without case")
            << QStringLiteral("https://BANNERS.example/next") << true << Decision::Load;
        QTest::newRow("another https host goes to the browser")
            << QStringLiteral("https://shop.example/") << true << Decision::Browser;
        QTest::newRow("a subdomain is another host")
            << QStringLiteral("https://ads.banners.example/") << true << Decision::Browser;
        QTest::newRow("a frame from another https host loads")
            << QStringLiteral("https://frames.example/") << false << Decision::Load;
        QTest::newRow("http of the same host is refused")
            << QStringLiteral("http://banners.example/next") << true << Decision::Refuse;
        QTest::newRow("an http frame is refused")
            << QStringLiteral("http://frames.example/") << false << Decision::Refuse;
        QTest::newRow("file is refused") << QStringLiteral("file:///etc/passwd") << true << Decision::Refuse;
        QTest::newRow("a file frame is refused") << QStringLiteral("file:///etc/passwd") << false << Decision::Refuse;
        QTest::newRow("data is refused") << QStringLiteral("data:text/html,<b>x</b>") << true << Decision::Refuse;
        QTest::newRow("a data frame is refused")
            << QStringLiteral("data:text/html,<b>x</b>") << false << Decision::Refuse;
        QTest::newRow("javascript is refused") << QStringLiteral("javascript:alert(1)") << true << Decision::Refuse;
        QTest::newRow("about is refused") << QStringLiteral("about:blank") << true << Decision::Refuse;
        QTest::newRow("another scheme is refused")
            << QStringLiteral("mailto:someone@banners.example") << true << Decision::Refuse;
    }
    void navigationRules()
    {
        QFETCH(QString, target);
        QFETCH(bool, mainFrame);
        QFETCH(Decision, decision);
        TestBrowser browser;
        browser.setFollow(false);
        WebContentNavigation navigation;
        navigation.setAddress(QUrl(QStringLiteral("https://banners.example/footer")));
        QCOMPARE(navigation.decide(QUrl(target), mainFrame), decision);
        QCOMPARE(navigation.allow(QUrl(target), mainFrame), decision == Decision::Load);
        // Read after both calls, so decide and allow together must hand the address over exactly
        // once, not once each.
        QCOMPARE(browser.opened(), decision == Decision::Browser ? QList<QUrl>{QUrl(target)} : QList<QUrl>{});

        // Without content nothing loads and nothing goes to the browser.
        browser.clear();
        WebContentNavigation empty;
        QVERIFY(!empty.allow(QUrl(target), mainFrame));
        QVERIFY(browser.opened().isEmpty());
    }

    void newWindowsOnlyOpenHttpsInTheBrowser_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https opens") << QStringLiteral("https://shop.example/") << true;
        QTest::newRow("http does not") << QStringLiteral("http://shop.example/") << false;
        QTest::newRow("file does not") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript does not") << QStringLiteral("javascript:alert(1)") << false;
    }
    void newWindowsOnlyOpenHttpsInTheBrowser()
    {
        QFETCH(QString, target);
        QFETCH(bool, opened);
        TestBrowser browser;
        browser.setFollow(false);
        WebContentNavigation navigation;
        navigation.setAddress(QUrl(QStringLiteral("https://banners.example/footer")));
        navigation.openWindow(QUrl(target));
        // For a refused address the list must be empty, so anything that still reached the browser
        // fails the row.
        QCOMPARE(browser.opened(), opened ? QList<QUrl>{QUrl(target)} : QList<QUrl>{});
    }

    // A switch counts by its whole name, with or without a value: "--no-sandbox=1" matches, while
    // "--no-sandboxes" does not, although it begins the same.
    void switchesThatTakeTheSandboxAway_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<bool>("off");
        QTest::newRow("none") << QStringList{QStringLiteral("corvane")} << false;
        QTest::newRow("other switches") << QStringList{QStringLiteral("--enable-logging"), QStringLiteral("--lang=en")}
                                        << false;
        QTest::newRow("no sandbox") << QStringList{QStringLiteral("corvane"), QStringLiteral("--no-sandbox")} << true;
        QTest::newRow("no system call filter")
            << QStringList{QStringLiteral("--disable-seccomp-filter-sandbox")} << true;
        QTest::newRow("one process") << QStringList{QStringLiteral("--single-process")} << true;
        QTest::newRow("a switch with a value") << QStringList{QStringLiteral("--no-sandbox=1")} << true;
        QTest::newRow("a similar name is not the switch") << QStringList{QStringLiteral("--no-sandboxes")} << false;
    }
    void switchesThatTakeTheSandboxAway()
    {
        QFETCH(QStringList, switches);
        QFETCH(bool, off);
        QCOMPARE(WebEngineSandbox::switchesOff(switches), off);
        // Only this direction can be checked. Without such a switch canRun also depends on the
        // user and the machine, so its answer is not fixed.
        if (off)
            QVERIFY(!WebEngineSandbox::canRun(switches));
    }

    // Where the sandbox is switched off the engine does not render at all.
    void noSandboxGetsTheCard_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("the sandbox switched off by the environment")
            << QStringList{QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")};
        QTest::newRow("the sandbox switched off by an engine flag")
            << QStringList{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--enable-logging --no-sandbox")};
        QTest::newRow("one process without a sandbox by an engine flag")
            << QStringList{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS=--single-process")};
    }
    void noSandboxGetsTheCard()
    {
        QFETCH(QStringList, environment);
        // RUN_IN_CHILD passes no extra environment, so the steps are written out here. The
        // variables have to be there from the child's start.
        if (!isChild()) {
            QString output;
            QVERIFY2(runChild(currentCase(), &output, environment), qPrintable(output));
            return;
        }
        QuickHarness harness;
        QVERIFY2(openContent(harness, m_tls.url(QStringLiteral("/page"))), qPrintable(harness.errorString()));
        QVERIFY(harness.find(QStringLiteral("webContentCard"))->isVisible());
        QVERIFY(!harness.find(QStringLiteral("webContentEngine")));
        QCOMPARE(engineProcesses(), 0);
        // The card is drawn from the address alone; a request here would mean that something had
        // loaded the page after all.
        QVERIFY(m_tls.requests().isEmpty());
    }

    void rendersHttpsInItsSandbox()
    {
        RUN_IN_CHILD();
        m_tls.setRoute(QStringLiteral("/page"), html(page("#")));
        QuickHarness harness;
        QVERIFY2(openContent(harness, m_tls.url(QStringLiteral("/page"))), qPrintable(harness.errorString()));
        QQuickItem* view = nullptr;
        // The item appears some time after the source is set. The macro repeats the whole
        // expression, so view is looked up again on each try and holds the item once one is found.
        QTRY_VERIFY((view = harness.find(QStringLiteral("webContentEngine"))));
        QVERIFY(!harness.find(QStringLiteral("webContentCard"))->isVisible());
        // The long limit allows for the start of the engine's processes as well as the load.
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("no bridge"), 60000);
        // The title can change before the first frame reaches the window, so the colour gets a
        // wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(harness.view().grabWindow(), qRgb(0x1e, 0x90, 0xff)), 30000);
        // An off-the-record profile keeps cookies and cache out of the user's files.
        QVERIFY(view->property("profile").value<QObject*>()->property("offTheRecord").toBool());
        // Shows that the count does recognise running helpers, which gives the checks for 0 in
        // other cases their meaning.
        QVERIFY(engineProcesses() > 0);
    }

    void noEngineProcessUntilContentIsSet_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("no content") << QString();
        QTest::newRow("http content") << QStringLiteral("http");
        QTest::newRow("file content") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("data content") << QStringLiteral("data:text/html,<title>ran</title>");
        QTest::newRow("script content") << QStringLiteral("javascript:document.title='ran'");
    }
    void noEngineProcessUntilContentIsSet()
    {
        RUN_IN_CHILD();
        QFETCH(QString, source);
        // The port is known only once the server runs, and the data rows are also built in the
        // parent, where it never does. The row therefore holds a placeholder that is replaced
        // here.
        if (source == QLatin1String("http"))
            source = m_plain.url(QStringLiteral("/page"));
        m_plain.clearRequests();
        QuickHarness harness;
        QVERIFY2(openContent(harness, source), qPrintable(harness.errorString()));
        QVERIFY(!harness.find(QStringLiteral("webContentEngine")));
        QVERIFY(!harness.find(QStringLiteral("webContentCard"))->isVisible());
        QCOMPARE(engineProcesses(), 0);

        // The same item starts the engine with https content, and shows nothing for the
        // refused address again.
        m_tls.setRoute(QStringLiteral("/page"), html(page("#")));
        harness.root()->setProperty("source", m_tls.url(QStringLiteral("/page")));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = harness.find(QStringLiteral("webContentEngine"))));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("no bridge"), 60000);
        // Going back to the refused address must remove the engine item, not just leave the old
        // page showing.
        harness.root()->setProperty("source", source);
        QTRY_VERIFY(!harness.find(QStringLiteral("webContentEngine")));
        // Checked last, so it covers both times the address was set.
        QVERIFY(m_plain.requests().isEmpty());
    }

    void linksLeaveOnlyForTheBrowser_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("toBrowser");
        QTest::newRow("a link to another host goes to the browser")
            << QStringLiteral("https://localhost:{port}/away") << QString() << true;
        QTest::newRow("a new window to another host goes to the browser")
            << QStringLiteral("https://localhost:{port}/away") << QStringLiteral("_blank") << true;
        QTest::newRow("a link to http loads nothing") << QStringLiteral("http") << QString() << false;
        QTest::newRow("a link to a file loads nothing") << QStringLiteral("file:///etc/hostname") << QString() << false;
        QTest::newRow("a link to data loads nothing")
            << QStringLiteral("data:text/html,<title>ran</title>") << QString() << false;
    }
    void linksLeaveOnlyForTheBrowser()
    {
        RUN_IN_CHILD();
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(bool, toBrowser);
        if (link == QLatin1String("http"))
            link = m_plain.url(QStringLiteral("/page"));
        link.replace(QLatin1String("{port}"), QString::number(m_tls.port()));
        // The page contains the link, so the route can be made only after the placeholders are
        // filled in. An empty target leaves the attribute out.
        m_tls.setRoute(QStringLiteral("/links"), html(page(link.toUtf8(), target.toUtf8())));
        m_tls.clearRequests();
        m_plain.clearRequests();
        TestBrowser browser;
        browser.setFollow(false);
        QuickHarness harness;
        const QString address = m_tls.url(QStringLiteral("/links"));
        QVERIFY2(openContent(harness, address), qPrintable(harness.errorString()));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = harness.find(QStringLiteral("webContentEngine"))));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("no bridge"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(harness.view().grabWindow(), qRgb(0x1e, 0x90, 0xff)), 30000);

        // The spies are made after the first page has loaded, so that its own navigation cannot
        // end the wait below. What they record comes from the link.
        QSignalSpy navigations(view, signalNamed(view, "navigationRequested"));
        QSignalSpy windows(view, signalNamed(view, "newWindowRequested"));
        QSignalSpy console(view, signalNamed(view, "javaScriptConsoleMessage"));
        QVERIFY(navigations.isValid() && windows.isValid() && console.isValid());
        QVERIFY(followLink(view));
        if (toBrowser)
            QTRY_COMPARE_WITH_TIMEOUT(browser.opened(), QList<QUrl>{QUrl(link)}, 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!navigations.isEmpty() || !windows.isEmpty() || !console.isEmpty(), 30000);
        // The old page must still be there, unchanged. A data link that did load would show here
        // as the title "ran".
        QVERIFY(!view->property("loading").toBool());
        QCOMPARE(view->property("url").toUrl(), QUrl(address));
        QCOMPARE(view->property("title").toString(), QStringLiteral("no bridge"));
        if (!toBrowser)
            QVERIFY(browser.opened().isEmpty());
        // Handing the address to the browser must not also fetch it in the engine.
        for (const auto& request : m_tls.requests())
            QVERIFY2(request.path() != "/away", request.target.constData());
        QVERIFY(m_plain.requests().isEmpty());
    }

    void permissionsAreDenied()
    {
        RUN_IN_CHILD();
        // The page asks by itself while loading and writes the answer into its title, which is how
        // the result gets out to the test.
        m_tls.setRoute(QStringLiteral("/ask"),
                       html("<!DOCTYPE html><html><head><title>asking</title></head><body><script>"
                            "Notification.requestPermission().then(r => { document.title = 'notifications ' + r; });"
                            "</script></body></html>"));
        QuickHarness harness;
        QVERIFY2(openContent(harness, m_tls.url(QStringLiteral("/ask"))), qPrintable(harness.errorString()));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = harness.find(QStringLiteral("webContentEngine"))));
        // Made as soon as the item exists, because no click starts the request and a later spy
        // could miss it.
        QSignalSpy asked(view, signalNamed(view, "featurePermissionRequested"));
        QVERIFY(asked.isValid());
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("notifications denied"), 60000);
        // The one signal shows that the request was put to the view, so the denial is not the
        // engine's own refusal without asking.
        QCOMPARE(asked.size(), 1);
    }

    void downloadsAreRefused()
    {
        RUN_IN_CHILD();
        HttpTestRoute file;
        // The attachment header makes the engine treat the answer as a download instead of trying
        // to show it.
        file.headers = {{"Content-Type", "application/octet-stream"},
                        {"Content-Disposition", "attachment; filename=\"fixture-download.bin\""}};
        file.body = QByteArray(4096, 'x');
        m_tls.setRoute(QStringLiteral("/fixture-download.bin"), file);
        m_tls.setRoute(QStringLiteral("/download"), html(page("/fixture-download.bin")));
        QuickHarness harness;
        QVERIFY2(openContent(harness, m_tls.url(QStringLiteral("/download"))), qPrintable(harness.errorString()));
        QQuickItem* view = nullptr;
        QTRY_VERIFY((view = harness.find(QStringLiteral("webContentEngine"))));
        QTRY_COMPARE_WITH_TIMEOUT(view->property("title").toString(), QStringLiteral("no bridge"), 60000);
        // Downloads are announced by the profile, not by the view.
        auto* profile = view->property("profile").value<QObject*>();
        QSignalSpy requested(profile, signalNamed(profile, "downloadRequested"));
        QVERIFY(requested.isValid());
        QVERIFY(followLink(view));
        QTRY_COMPARE_WITH_TIMEOUT(requested.size(), 1, 30000);
        // The first argument of the first signal is the download itself, read through its
        // properties only.
        auto* download = requested.first().first().value<QObject*>();
        QVERIFY(download);
        QTRY_VERIFY(download->property("isFinished").toBool());
        QCOMPARE(download->property("state").toInt(), 3); // cancelled
        // Searches the whole temporary home, and the pattern also finds partial or renamed files
        // that begin with the same name.
        QDirIterator stored(g_home, {QStringLiteral("fixture-download*")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!stored.hasNext(), qPrintable(stored.hasNext() ? stored.next() : QString()));
        QCOMPARE(view->property("url").toUrl(), QUrl(m_tls.url(QStringLiteral("/download"))));
    }

    // Without this setting, orphaned helpers would go to another process further up, and the walk
    // in engineProcesses would no longer find this one above them. It must be set before the child
    // ends.
    void noEngineProcessIsLeftAfterQuitting()
    {
        // Helpers the ended program leaves behind come to this process.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        if (isChild())
            QSKIP("checked by the parent of the program that quit");
        QString output;
        // That case checks for itself that helpers were running, so a count of 0 afterwards means
        // they ended and not that none ever started.
        QVERIFY2(runChild(QStringLiteral("rendersHttpsInItsSandbox"), &output), qPrintable(output));
        // Helpers may outlive the program for a moment. Each try counts anew and also collects
        // those that have ended in the meantime.
        QTRY_COMPARE(engineProcesses(), 0);
    }

private:
    // Holds the certificate and key files made in initTestCase, and removes them at the end of the
    // run.
    QTemporaryDir m_folder;
    // Both servers keep their request lists for the whole run, so cases clear them before the part
    // they want to judge.
    HttpTestServer m_tls;
    HttpTestServer m_plain;
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestWebEngineContent)
#include "tst_WebEngineContent.moc"
