/*
 * Checks which backdrop picture VellumbarUpdater chooses from a cover, a logo, the theme, the
 * device family and the active page. Each test makes its own page model and updater, while the
 * settings, the HTTP server and the cache folder are shared by all of them. init() puts theme,
 * device and request list back, but files in the cache stay. A cover is applied at once or, for a
 * web address, after a fetch; coversApplied marks that moment, and the result is read from
 * VellumbarComponentState(). The number of requests at the server tells whether the network was
 * used.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/playback/VellumbarUpdater.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QUrl>

using namespace Corvane;
using Common::DeviceFamily;
using Common::LocalSettings;
using Tests::HttpTestRoute;
using Tests::HttpTestServer;
using ViewModel::ActivePageModel;
using ViewModel::Playback::VellumbarBackgrounds;
using ViewModel::Playback::VellumbarUpdater;

// Set up before main(), so that whatever is kept under the home directory goes to a temporary one.
static const QString g_home = Tests::useTemporaryHome();

namespace {

// Three different addresses, so a test can tell from the result which default was chosen. Only the
// addresses are compared.
const VellumbarBackgrounds kBackgrounds{QStringLiteral("qrc:/desktop.png"), QStringLiteral("qrc:/phone-dash.png"),
                                        QStringLiteral("qrc:/phone-other.png")};

} // namespace

class TestVellumbarUpdater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The server must run before a test asks it for an address.
        QVERIFY(m_server.start());
        HttpTestRoute png;
        png.headers = {{"Content-Type", "image/png"}};
        // The body begins with the PNG signature but holds no real picture. The length is given
        // because the text is to be taken as bytes, not measured as a string.
        png.body = QByteArray("\x89PNG\r\n\x1a\n-cover-", 16);
        m_server.setRoute(QStringLiteral("/cover.png"), png);
    }

    void init()
    {
        // covers() shows that covers appear with this theme and that another one gives the default
        // picture. Tests that change the theme or the device rely on this reset for the next row.
        LocalSettings::SetAppThemeStyle(QStringLiteral("Tessaro"));
        LocalSettings::SetDeviceFamily(DeviceFamily::DESKTOP);
        // init() runs before every data row, so each request count starts from zero.
        m_server.clearRequests();
    }

    void beforeAnyCoverTheSkinPicturesAreHeld()
    {
        ActivePageModel page;
        const VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        const auto& state = *updater.VellumbarComponentState();
        QCOMPARE(state.ImageSourceForDesktop(), kBackgrounds.desktop);
        QCOMPARE(state.ImageSourceForPhoneOther(), kBackgrounds.phoneOther);
        QCOMPARE(state.BackgroundLogo(), QString());
        // 0.1 is also the opacity used when a cover or logo is shown; the default picture chosen
        // by SetCovers() comes with 1.0.
        QCOMPARE(state.OpacityOption(), 0.1);
    }

    void covers_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("shown");
        // The opacity follows the choice: 0.1 in the rows where a cover or logo is shown, 1.0
        // where the default picture takes over.
        QTest::addColumn<double>("opacity");
        const QString desktop = kBackgrounds.desktop;
        QTest::newRow("another theme always shows the default")
            << "Light" << "ms-appx:///Images/cover.png" << "" << desktop << 1.0;
        QTest::newRow("an app cover becomes its resource address")
            << "Tessaro" << "ms-appx:///Images/cover.png" << "" << "qrc:/Images/cover.png" << 0.1;
        // A placeholder counts as no cover, so the logo is tried next, with the same change of
        // prefix.
        QTest::newRow("the placeholder cover gives way to the logo")
            << "Tessaro" << "ms-appx:///Images/defaultcover_black.png" << "ms-appx:///Images/logo.png"
            << "qrc:/Images/logo.png" << 0.1;
        // A placeholder logo counts as missing too. With no cover either, nothing is left but the
        // default.
        QTest::newRow("the placeholder logo gives the default")
            << "Tessaro" << "" << "ms-appx:///Images/ic_radio.png" << desktop << 1.0;
        QTest::newRow("nothing gives the default") << "Tessaro" << "" << "" << desktop << 1.0;
        QTest::newRow("a file cover from the server is never shown")
            << "Tessaro" << "file:///etc/passwd" << "" << desktop << 1.0;
        QTest::newRow("a script cover from the server is never shown")
            << "Tessaro" << "javascript:alert(1)" << "" << desktop << 1.0;
        // A cover that is not accepted is handled like a missing one and does not end the search,
        // so the logo still gets its turn.
        QTest::newRow("a hostile cover gives way to a good logo")
            << "Tessaro" << "file:///home/user/.ssh/id_rsa" << "ms-appx:///Images/logo.png"
            << "qrc:/Images/logo.png" << 0.1;
    }

    void covers()
    {
        QFETCH(QString, theme);
        QFETCH(QString, cover);
        QFETCH(QString, logo);
        QFETCH(QString, shown);
        QFETCH(double, opacity);
        // Overrides the theme set in init() and must come before SetCovers(), which decides by it.
        LocalSettings::SetAppThemeStyle(theme);
        ActivePageModel page;
        VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        // The spy must exist before SetCovers(), because without a fetch the signal is emitted
        // inside that call.
        QSignalSpy applied(&updater, &VellumbarUpdater::coversApplied);
        updater.SetCovers(cover, logo);
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(updater.VellumbarComponentState()->BackgroundLogo(), shown);
        QCOMPARE(updater.VellumbarComponentState()->OpacityOption(), opacity);
        // None of these rows may lead to a request; they are all settled from the addresses alone.
        QCOMPARE(m_server.requests().size(), 0);
    }

    void defaultPictureByDeviceAndPage_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("pageName");
        QTest::addColumn<QString>("shown");
        // A phone has one picture for the dashboard and another for other pages. The desktop row
        // shows that the dashboard makes no difference there.
        QTest::newRow("phone dashboard") << int(DeviceFamily::MOBILE) << int(Common::ActivePageName::DASHBOARD)
                                         << kBackgrounds.phoneDashboard;
        QTest::newRow("phone other page")
            << int(DeviceFamily::MOBILE) << int(Common::ActivePageName::RADIO) << kBackgrounds.phoneOther;
        QTest::newRow("desktop dashboard")
            << int(DeviceFamily::DESKTOP) << int(Common::ActivePageName::DASHBOARD) << kBackgrounds.desktop;
    }

    void defaultPictureByDeviceAndPage()
    {
        QFETCH(int, family);
        QFETCH(int, pageName);
        QFETCH(QString, shown);
        // Device and page are set before the updater is made, so the test does not depend on how
        // it would react to a later change.
        LocalSettings::SetDeviceFamily(DeviceFamily(family));
        ActivePageModel page;
        page.SetActivePage(Common::ActivePageName(pageName));
        VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        // Without cover and logo there is nothing to fetch, so the result can be read straight
        // after the call.
        updater.SetCovers({}, {});
        QCOMPARE(updater.VellumbarComponentState()->BackgroundLogo(), shown);
        QCOMPARE(updater.VellumbarComponentState()->OpacityOption(), 1.0);
    }

    void webCoverIsFetchedOnceIntoTheCacheAndShownAsAFile()
    {
        ActivePageModel page;
        VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        QSignalSpy applied(&updater, &VellumbarUpdater::coversApplied);
        const QString cover = m_server.url(QStringLiteral("/cover.png"));
        updater.SetCovers(cover, {});
        QTRY_COMPARE(applied.count(), 1);
        const QUrl shown(updater.VellumbarComponentState()->BackgroundLogo());
        // The backdrop gets the address of a file, not the web address, and the next check ties
        // that file to the cache folder.
        QVERIFY2(shown.isLocalFile(), qPrintable(shown.toString()));
        QVERIFY(shown.toLocalFile().startsWith(m_cache.path()));
        QCOMPARE(updater.VellumbarComponentState()->OpacityOption(), 0.1);

        // The same address again: coversApplied comes a second time and the file is the same, but
        // the server has still seen one request, so the picture came from the cache.
        updater.SetCovers(cover, {});
        QTRY_COMPARE(applied.count(), 2);
        QCOMPARE(QUrl(updater.VellumbarComponentState()->BackgroundLogo()), shown);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void failedFetchFallsBackToTheLogo()
    {
        ActivePageModel page;
        VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        QSignalSpy applied(&updater, &VellumbarUpdater::coversApplied);
        // No route was set for this address, so the fetch brings no picture. The logo is kept for
        // that case and shown once the fetch has failed.
        updater.SetCovers(m_server.url(QStringLiteral("/missing.png")), QStringLiteral("ms-appx:///Images/logo.png"));
        QTRY_COMPARE(applied.count(), 1);
        QCOMPARE(updater.VellumbarComponentState()->BackgroundLogo(), QStringLiteral("qrc:/Images/logo.png"));
    }

    void aLaterCallWinsOverAFetchStillRunning()
    {
        HttpTestRoute slow;
        // Keeps the first answer back long enough for the second call to be made while the fetch
        // is still under way.
        slow.delayMs = 300;
        slow.body = "late";
        m_server.setRoute(QStringLiteral("/slow.png"), slow);
        ActivePageModel page;
        VellumbarUpdater updater(page, kBackgrounds, m_cache.path());
        QSignalSpy applied(&updater, &VellumbarUpdater::coversApplied);
        updater.SetCovers(m_server.url(QStringLiteral("/slow.png")), {});
        updater.SetCovers(QStringLiteral("ms-appx:///Images/now.png"), {});
        // No event loop has run since the two calls, so this one signal was emitted inside the
        // second call. The slow cover has not been applied.
        QCOMPARE(applied.count(), 1);
        // Makes sure that the slow fetch really reached the server; otherwise the rest would pass
        // without testing anything.
        QTRY_VERIFY(!m_server.requests().isEmpty());
        // The slow answer comes and goes without touching the backdrop.
        QTRY_VERIFY(QFile::exists(m_cache.filePath(QStringLiteral("TilesLogotypes/") +
                                                   VellumbarUpdater::CacheFileName(m_server.url(QStringLiteral("/slow.png"))))));
        // The fetch goes on after the file is written: its pool job hands back to this thread.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        // Delivers what the pool job queued for this thread. Without it the checks below could
        // pass merely because the late result had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(updater.VellumbarComponentState()->BackgroundLogo(), QStringLiteral("qrc:/Images/now.png"));
        // Still one: the outdated fetch fills the cache but neither changes the picture nor
        // announces itself.
        QCOMPARE(applied.count(), 1);
    }

private:
    HttpTestServer m_server;
    // Shared by all tests and deleted with this object. A picture fetched by one test would be
    // found by a later one, so each web address is used in one test only; keep that when adding
    // tests that count requests.
    QTemporaryDir m_cache;
};

CORVANE_TEST_MAIN(TestVellumbarUpdater)
#include "tst_VellumbarUpdater.moc"
