/*
 * Runs the developer page inside the real main page and compares three things: the stored
 * settings, the page's label map and the text the QML items show. One session start serves the
 * whole class, while each test row opens a new window, navigates to the page and closes it again.
 * Most tests change a setting or call a click handler and then read the labels, which are filled
 * from the settings. Stored values outlast a row, so init sets the partner id anew each time.
 */
#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageSession.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "views/module/ViewsModule.h"
#include "views/pages/DebugPage.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using namespace Corvane;
using Common::LocalSettings;
using Tests::QuickHarness;
using Views::DebugPage;
using Views::MainPage;

// Both initialisers run before main and in this order, so the temporary home and the display are
// in place when QGuiApplication is created and before settings are read.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {
const QString kDeviceIs = QStringLiteral("Currently UI and Functionality thinks that this device is ");
}

// The developer page in the main page, after a session start against the fake servers.
class TestDebugPage : public QObject {
    Q_OBJECT

    Tests::PageSession m_session;

    MainPage* page() const { return m_session.page(); }
    // Null while another page is current, which openDebug relies on when it waits for the
    // navigation.
    DebugPage* debugPage() const { return qobject_cast<DebugPage*>(page()->FrameView()->CurrentPage()); }
    // A name that is not in the map gives an empty text and no error, so a mistyped name looks
    // like an empty label.
    QString label(const char* name) const { return debugPage()->Labels().value(QString::fromLatin1(name)).toString(); }

    bool openDebug()
    {
        if (!m_session.open(1000, 700))
            return false;
        page()->FrameView()->Navigate(
            QStringLiteral("DebugPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{page()->ViewModelRoot(), nullptr, QString()}));
        // The page may be current before its labels are filled, so the wait covers both. It gives
        // up after ten seconds and returns false.
        return QTest::qWaitFor([this] { return debugPage() && !debugPage()->Labels().isEmpty(); }, 10000);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_session.start()); }

    void init()
    {
        // Stored before the page opens. It is the value that partnerId expects to find again after
        // input that is refused.
        LocalSettings::SetPartnerId(QStringLiteral("55"));
        m_session.prepare();
        QVERIFY(openDebug());
    }

    // Qt Test runs this after every row, also a failed one, so the next row can open its own
    // window.
    void cleanup() { QVERIFY(m_session.end()); }

    // The server line carries its own line break and keeps it when it stands alone; the discovery
    // line has none. With both set, that break is what separates them.
    void configShowsTheOverrides_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("discovery");
        QTest::addColumn<QString>("config");
        QTest::newRow("neither override leaves it empty") << ""
                                                          << ""
                                                          << "";
        QTest::newRow("the discovery override alone has no leading line") << ""
                                                                          << "disc.test:1"
                                                                          << "OverrideDiscoveryServer: disc.test:1";
        QTest::newRow("the server override alone ends its line") << "api.test:2"
                                                                 << ""
                                                                 << "OverrideCorvaneServer: api.test:2\n";
        QTest::newRow("both overrides, the server first")
            << "api.test:2"
            << "disc.test:1"
            << "OverrideCorvaneServer: api.test:2\nOverrideDiscoveryServer: disc.test:1";
    }
    void configShowsTheOverrides()
    {
        QFETCH(QString, server);
        QFETCH(QString, discovery);
        QFETCH(QString, config);
        LocalSettings::SetOverrideCorvaneServer(server);
        LocalSettings::SetOverrideDiscoveryServer(discovery);
        // The page was opened in init, before the overrides were stored, so its labels have to be
        // filled again.
        debugPage()->UpdateLabels();
        QCOMPARE(label("Config"), config);
        // The label map may be right while the item shows something else, so the text on screen is
        // compared too.
        QCOMPARE(m_session.harness->find(QStringLiteral("Config"))->property("text").toString(), config);
    }

    void partnerId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("an integer is stored") << "123"
                                              << "123";
        // The text is stored as typed and not as the parsed number, which would have turned 007
        // into 7.
        QTest::newRow("a leading zero is kept as typed") << "007"
                                                         << "007";
        QTest::newRow("a negative integer is stored") << "-12"
                                                      << "-12";
        QTest::newRow("letters are not stored") << "abc"
                                                << "55";
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit integer can hold,
        // so it is refused and 55 stays.
        QTest::newRow("beyond 32 bits is not stored") << "4294967296"
                                                      << "55";
        QTest::newRow("an empty box does nothing") << ""
                                                   << "55";
    }
    void partnerId()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        debugPage()->SetPartnerIdButton_Click(typed);
        QCOMPARE(LocalSettings::PartnerId(), stored);
        // The label goes back to the stored id after refused input, so typing abc leaves 55 and
        // not abc.
        QCOMPARE(label("partnerIdTextBox"), stored);
    }

    // Forcing the phone stores MOBILE with the width hint; unforcing on a desktop goes back.
    void phoneSwitch()
    {
        QCOMPARE(label("deviceTypeTextBlock"), kDeviceIs + QStringLiteral("DESKTOP"));
        debugPage()->forcePhoneSimulator_Click();
        QCOMPARE(LocalSettings::GetDeviceFamily(), Common::DeviceFamily::MOBILE);
        QCOMPARE(label("deviceTypeTextBlock"),
                 kDeviceIs + QStringLiteral("MOBILE. For better results, set the width to possible minimum size"));
        // This also puts the stored family back to DESKTOP for the tests that follow.
        debugPage()->unforcePhoneSimulator_Click();
        QCOMPARE(LocalSettings::GetDeviceFamily(), Common::DeviceFamily::DESKTOP);
        // The text after the click ends in a full stop, unlike the one the page opened with.
        QCOMPARE(label("deviceTypeTextBlock"), kDeviceIs + QStringLiteral("DESKTOP."));
    }

    // The session id is the session's chat password too: only its last characters are shown.
    void sessionIdIsMasked()
    {
        const QString sessionId = page()->ViewModelRoot()->SessionController()->SessionData()->session_id;
        // With an id no longer than the shown part there would be nothing to mask, and the checks
        // below would prove nothing.
        QVERIFY(sessionId.size() > DebugPage::SHOWN_SESSION_CHARACTERS);
        const QString shown = m_session.harness->find(QStringLiteral("Session"))->property("text").toString();
        QCOMPARE(shown, label("Session"));
        QVERIFY(!shown.contains(sessionId));
        QVERIFY(!shown.contains(sessionId.left(sessionId.size() - DebugPage::SHOWN_SESSION_CHARACTERS)));
        QVERIFY(shown.endsWith(sessionId.right(DebugPage::SHOWN_SESSION_CHARACTERS)));
        // One sign stands for each hidden character, so the length stays that of the id.
        QCOMPARE(shown.size(), sessionId.size());
        // A text this short is masked whole, since showing its last characters would show all of
        // it.
        QCOMPARE(DebugPage::MaskedSessionId(QStringLiteral("abc")), QStringLiteral("\u2022\u2022\u2022"));
        QCOMPARE(label("AuthType"), QStringLiteral("ANONYMOUS"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Light") << "Light";
        QTest::newRow("Dark") << "Dark";
    }
    // The page with the session id masked, kept as pictures ("pages" beside the program).
    void screenshots()
    {
        QFETCH(QString, skin);
        LocalSettings::SetAppThemeStyle(skin);
        // The page opened in init was built under the previous skin, so it is opened again after
        // the change.
        QVERIFY(openDebug());
        QVERIFY(!m_session.savePicture(QStringLiteral("debug-") + skin.toLower()).isEmpty());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestDebugPage)

#include "tst_DebugPage.moc"
