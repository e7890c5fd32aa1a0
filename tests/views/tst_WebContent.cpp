/*
 * Checks how a banner address becomes either a card with the host's name or nothing at all, and
 * how the footer banner shares the window with the page above it. The address cases set a source
 * on the loaded markup and compare the card, its host text and the address rules in C++ with the
 * same expectation. A test browser takes the place of the real one and lists what it was handed.
 * The banner cases find the controls by object name; the footer one then changes banner info and
 * window size and waits for the layout to settle.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/BannerInfo.h"
#include "tests/views/WebContentMarkup.h"
#include "views/banner/FooterDialogControl.h"
#include "views/banner/WebContentAddress.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Common::DeviceFamily;
using Corvane::Common::DialogType;
using Corvane::Tests::BannerInfo;
using Corvane::Tests::QuickHarness;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The footer banner as the main page places it: at the bottom, above nothing else.
const QByteArray footerMarkup = R"(import QtQuick
import QtQuick.Layouts
import Corvane.Views
ColumnLayout {
    spacing: 0
    Rectangle { objectName: "page"; Layout.fillWidth: true; Layout.fillHeight: true; color: "grey" }
    FooterDialogControl { objectName: "banner"; Layout.fillWidth: true; Layout.preferredHeight: implicitHeight }
})";

// Both kinds of banner in one scene, so that a card loaded into the wrong one would show in the
// counts.
const QByteArray twoBannersMarkup = R"(import QtQuick
import Corvane.Views
Item {
    FooterDialogControl { objectName: "footer"; width: parent.width }
    DashboardDialogControl { objectName: "dashboard"; width: parent.width }
})";

} // namespace

class TestWebContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Corvane::Common::LocalSettings::SetDeviceFamily(DeviceFamily::DESKTOP); }

    // An empty host means an address that must not be shown, so one column gives the expected
    // visibility, host text and validity together.
    void onlyHttpsAddressesShow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("host");
        QTest::newRow("https shows its host")
            << QStringLiteral("https://banners.example/footer?id=3") << QStringLiteral("banners.example");
        QTest::newRow("https with a port shows the host")
            << QStringLiteral("https://banners.example:8443/a") << QStringLiteral("banners.example");
        QTest::newRow("http draws nothing") << QStringLiteral("http://banners.example/footer") << QString();
        QTest::newRow("file draws nothing") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("script draws nothing") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("data draws nothing") << QStringLiteral("data:text/html,<b>x</b>") << QString();
        QTest::newRow("relative address draws nothing") << QStringLiteral("/footer.html") << QString();
        // The scheme alone is not enough: with three slashes the host part is empty and the rest
        // is a path.
        QTest::newRow("https without a host draws nothing") << QStringLiteral("https:///footer") << QString();
        QTest::newRow("empty draws nothing") << QString("") << QString();
    }
    void onlyHttpsAddressesShow()
    {
        QFETCH(QString, source);
        QFETCH(QString, host);
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(Corvane::Tests::webContentMarkup, 600, 86), qPrintable(harness.errorString()));
        harness.root()->setProperty("source", source);
        QQuickItem* card = harness.find(QStringLiteral("webContentCard"));
        QQuickItem* hostText = harness.find(QStringLiteral("webContentHost"));
        QVERIFY(card && hostText);
        QCOMPARE(card->isVisible(), !host.isEmpty());
        QCOMPARE(hostText->property("text").toString(), host);
        // This object never gets a source, so openInBrowser has nothing to hand over and must
        // return false whatever the row holds.
        const WebContentAddress address;
        QCOMPARE(WebContentAddress::shownAddress(source).isValid(), !host.isEmpty());
        QVERIFY(!address.openInBrowser());
    }

    void theButtonHandsTheAddressToTheBrowser()
    {
        Corvane::Tests::TestBrowser browser;
        browser.setFollow(false);
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(Corvane::Tests::webContentMarkup, 600, 86), qPrintable(harness.errorString()));
        harness.root()->setProperty("source", QStringLiteral("https://banners.example/footer?id=3"));
        QQuickItem* button = harness.find(QStringLiteral("openInBrowserButton"));
        QVERIFY(button);
        QVERIFY(harness.clickSettled([button] { return button; }));
        // The whole address with its path and query must arrive, and only once, although the card
        // shows just the host.
        QTRY_COMPARE(browser.opened(), QList<QUrl>{QUrl(QStringLiteral("https://banners.example/footer?id=3"))});
    }

    void httpContentNeverReachesTheBrowser()
    {
        Corvane::Tests::TestBrowser browser;
        browser.setFollow(false);
        // Calls the class without any markup, so the refusal is its own and not the effect of a
        // hidden button.
        WebContentAddress address;
        address.setSource(QStringLiteral("http://banners.example/footer"));
        QVERIFY(!address.isShown());
        QVERIFY(!address.openInBrowser());
        QVERIFY(browser.opened().isEmpty());
    }

    void eachBannerLoadsItsOwnCardOnce()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(twoBannersMarkup, 1280, 1000), qPrintable(harness.errorString()));
        for (const QString& name : {QStringLiteral("footer"), QStringLiteral("dashboard")}) {
            auto* banner = qobject_cast<DialogControl*>(harness.find(name));
            QVERIFY(banner);
            QVERIFY(banner->IsContentLoaded());
            // Counts direct children only, so each banner must own exactly one container; the
            // total of 2 over the whole scene then rules out a further one placed elsewhere.
            QCOMPARE(banner->findChildren<QQuickItem*>(QStringLiteral("webViewContainer"), Qt::FindDirectChildrenOnly)
                         .size(),
                     1);
            // No banner info has been set, so the content is loaded while the banner itself stays
            // hidden.
            QVERIFY(!banner->isVisible());
        }
        QCOMPARE(harness.findAll(QStringLiteral("webViewContainer")).size(), 2);
    }

    // The banner loads its card once, sizes itself by the window it is shown in and takes no
    // room while hidden.
    void footerBannerInItsWindow()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(footerMarkup, 1280, 700), qPrintable(harness.errorString()));
        auto* banner = qobject_cast<FooterDialogControl*>(harness.find(QStringLiteral("banner")));
        QVERIFY(banner);
        QVERIFY(banner->IsContentLoaded());
        QCOMPARE(harness.findAll(QStringLiteral("webViewContainer")).size(), 1);
        QQuickItem* page = harness.find(QStringLiteral("page"));
        // A layout gives a hidden item no space, so the page has the full 700 until the banner
        // gets its info.
        QTRY_COMPARE(page->height(), 700.0);

        banner->SetBannerInfo(DialogType::FOOTER_INFO,
                              BannerInfo{QStringLiteral("https://banners.example/footer"), 120}.footer(),
                              DeviceFamily::DESKTOP);
        QTRY_COMPARE(banner->height(), 120.0);
        // Window height less banner height: 700 - 120 = 580.
        QTRY_COMPARE(page->height(), 580.0);
        QCOMPARE(harness.find(QStringLiteral("webContentHost"))->property("text").toString(),
                 QStringLiteral("banners.example"));
        QCOMPARE(harness.find(QStringLiteral("webViewContainer"))->height(), 120.0);

        // In this lower window the banner is 86 high in place of the 120 from its info, which
        // leaves the page 599 - 86 = 513.
        QVERIFY(harness.resize(1280, 599));
        QTRY_COMPARE(banner->DialogControlHeight(), 86.0);
        QTRY_COMPARE(page->height(), 599.0 - 86.0);

        // Null info hides the banner and gives its room back to the page, here all 599.
        banner->SetBannerInfo(DialogType::FOOTER_INFO, nullptr, DeviceFamily::DESKTOP);
        QTRY_COMPARE(page->height(), 599.0);
        // Growing the window again must not bring back a banner whose info was taken away.
        QVERIFY(harness.resize(1280, 800));
        QTRY_COMPARE(page->height(), 800.0);
        QVERIFY(!banner->isVisible());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestWebContent)
#include "tst_WebContent.moc"
