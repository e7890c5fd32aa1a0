/*
 * Checks that a PlatformServices object carries the program-wide settings, clock, storage roots
 * and download service, and that they go away with it. Each case builds its services on the stack,
 * uses the static accessors of the other classes, and lets scope end the services. Two cases
 * depend on their order: the first changes the shared state and the second looks for leftovers.
 * The home folder is redirected before any case runs.
 */
#include "platform/app/PlatformServices.h"
#include "platform/core/Clock.h"
#include "platform/net/DownloadService.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <stdexcept>

using Corvane::Platform::AppFolders;
using Corvane::Platform::Clock;
using Corvane::Platform::DownloadService;
using Corvane::Platform::DownloadServiceSettings;
using Corvane::Platform::FixedClock;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Platform::PlatformServices;
using Corvane::Platform::StorageRoots;

// Runs during static initialization, before main, so the cases find the temporary home in place.
// The storage case uses the returned path as a prefix.
static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestPlatformServices : public QObject {
    Q_OBJECT

    FixedClock m_clock{QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)};

private Q_SLOTS:
    void theNewestAliveIsCurrentWhateverOrderTheyEnd()
    {
        // With no services made by the test alive, current() still returns an object. Its address
        // is kept to show that the same one comes back once the last of the others has ended.
        PlatformServices& fallback = PlatformServices::current();
        std::optional<PlatformServices> first(std::in_place);
        QCOMPARE(&PlatformServices::current(), &*first);
        std::optional<PlatformServices> second(std::in_place);
        QCOMPARE(&PlatformServices::current(), &*second);
        // Ending the newest makes the one before it current again, so more than the latest object
        // has to be remembered.
        second.reset();
        QCOMPARE(&PlatformServices::current(), &*first);
        std::optional<PlatformServices> third(std::in_place);
        first.reset(); // out of order: the newest stays current
        QCOMPARE(&PlatformServices::current(), &*third);
        third.reset();
        QCOMPARE(&PlatformServices::current(), &fallback);
    }

    // This case and the next share the program: what this one leaves in its services (a CA
    // file, a stopped clock, a replaced download service) must not reach the next one.
    void aCaseLeavesSettingsClockAndDownloadsBehind()
    {
        // Must be built before the setters below, so that their values belong to this object and
        // end with it when the case returns.
        const PlatformServices services;
        HttpClientSettings settings = HttpClient::defaultSettings();
        settings.caFile = QStringLiteral("/left/behind.pem");
        HttpClient::setDefaultSettings(settings);
        QCOMPARE(HttpClient().settings().caFile, settings.caFile);
        Clock::setCurrent(&m_clock);
        QCOMPARE(Clock::current().utcNow().date().year(), 2001);
        DownloadService::setShared(std::make_shared<DownloadService>());
    }

    void theNextCaseFindsTheDefaults()
    {
        const PlatformServices services;
        QVERIFY(HttpClient::defaultSettings().caFile.isEmpty());
        QVERIFY(HttpClient().settings().caFile.isEmpty());
        // Compares addresses: the system clock object itself must be back, not merely a clock
        // showing a plausible time.
        QCOMPARE(&Clock::current(), &Clock::system());
        QVERIFY(Clock::current().utcNow().date().year() > 2001);
    }

    void storageRootsComeFromTheServices()
    {
        // Read before the services below exist, to be compared again after they end.
        const QString xdgLocal = AppFolders::localFolder();
        QTemporaryDir roots;
        QVERIFY(roots.isValid());
        {
            StorageRoots storage;
            storage.local = roots.filePath(QStringLiteral("local"));
            storage.music = roots.filePath(QStringLiteral("music"));
            // The first two arguments stay at their defaults, and of the roots only local and
            // music are set. The config folder therefore still resolves under the temporary home.
            const PlatformServices services({}, {}, storage);
            QCOMPARE(AppFolders::localFolder(), storage.local);
            QCOMPARE(AppFolders::musicLibrary(), storage.music);
            // Only the parent folder was made by the test, so the local folder has been created
            // along the way.
            QVERIFY(QFileInfo(storage.local).isDir());
            QVERIFY(AppFolders::configFolder().startsWith(g_home));
        }
        QCOMPARE(AppFolders::localFolder(), xdgLocal);
        QVERIFY(xdgLocal.startsWith(g_home));
    }

    // The download service is made from the settings handed in, and ends with its services.
    void downloadsFollowTheServicesTheyBelongTo()
    {
        QTemporaryDir allowed;
        QTemporaryDir elsewhere;
        QVERIFY(allowed.isValid() && elsewhere.isValid());
        DownloadServiceSettings settings;
        settings.registryFile = allowed.filePath(QStringLiteral("BackgroundTransfers.json"));
        settings.allowedRoots = {allowed.path()};
        settings.allowPickedFolders = false;
        // Holding this reference past the inner scope keeps the old service's memory in use. A new
        // service can't get the same address, so the last comparison can't be fooled.
        std::shared_ptr<DownloadService> handedOut;
        {
            const PlatformServices services({}, settings);
            handedOut = DownloadService::shared();
            QCOMPARE(DownloadService::shared(), handedOut);
            // The case waits for no transfer, so nothing has to answer at this address.
            const QUrl address(QStringLiteral("http://127.0.0.1:9/episode.mp3"));
            QVERIFY(DownloadService::shared()->CreateDownload(address, allowed.filePath(QStringLiteral("a.mp3"))));
            // The second folder exists and is valid. It is refused only because it lies outside
            // allowedRoots while picked folders are off.
            QVERIFY_THROWS_EXCEPTION(
                std::invalid_argument,
                DownloadService::shared()->CreateDownload(address, elsewhere.filePath(QStringLiteral("b.mp3"))));
        }
        QVERIFY(DownloadService::shared() != handedOut);
    }
};

CORVANE_TEST_MAIN(TestPlatformServices)
#include "tst_PlatformServices.moc"
