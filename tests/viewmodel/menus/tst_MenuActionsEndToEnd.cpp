/*
 * Runs two context menu actions through the real view model and modules, and checks their effects:
 * playback moves forward, or files grow on disk. initTestCase prepares the settings backend, the
 * audio output, the bus and the peers, and registers the station's page on the catalogue server.
 * init then builds a view model with a copied session and activates it, and cleanup stops it and
 * waits until no listener is left. The tests act through choose, which passes an entry to the
 * context command as a chosen menu would.
 */
#include "common/files/FolderWorker.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/FolderBytes.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/BrowseNavigationViewModelFactory.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/menus/MenuFlyoutCommand.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <chrono>
#include <memory>

using namespace Corvane;
using Common::ShadowPlayerState;

// Set before the modules exist, so what they write lands in this folder. The recording test
// measures its size.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

constexpr const char* kStation = "e2e-station";

} // namespace

// Two context menu actions from the choice to the effect: the app's own view models and modules
// on the catalogue server and an icecast station; the station plays, or records.
class TestMenuActionsEndToEnd : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    // Declared before the view model and so destroyed after it: the servers outlast their client.
    Tests::SwitchPeers m_peers;
    Tests::ScriptedFrameHost m_host;
    std::unique_ptr<ViewModel::CorvaneViewModel> m_vm;

    // The station as a list shows it: its stream and the address of its page.
    std::shared_ptr<Types::Radio::BroadcastRadioListItem> listedStation()
    {
        auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        item->stream = m_peers.station(QLatin1String(kStation))->data->stream;
        // The path without version and session; the route registered in initTestCase adds both in
        // front and a slash at the end.
        item->navigationURL = QStringLiteral("/broadcaststream/") + QLatin1String(kStation);
        return item;
    }

    void choose(const QString& action, const std::shared_ptr<Types::Base::BroadcastBaseItem>& item)
    {
        ViewModel::MenuFlyoutCommand* menu = m_vm->CommandsController()->ContextCommands();
        QVERIFY(menu);
        // The action name fills both of the first two fields, as the text shown does not matter
        // here. The item id is left empty.
        menu->Execute({action, action, item, QString()});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // GSettings picks its backend when it is first used, so this has to come before code that
        // may open settings. The memory backend keeps them out of the user's store.
        qputenv("GSETTINGS_BACKEND", "memory");
        // A GStreamer sink that discards the sound, so no audio device is needed. With sync=true
        // it follows the clock, which lets the position advance in real time.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
        QString error;
        // Without the peers there is nothing to play, so the whole test is skipped with the reason
        // and not counted as failed.
        if (!m_peers.start(&error))
            QSKIP(qPrintable(error));
        // The station's page as the server answers it for the footer.
        QJsonObject station =
            QJsonDocument::fromJson(Tests::FakeCatalogueServer::fixture(QStringLiteral("browse-single-station.json")))
                .object();
        QJsonObject data = station.value(QStringLiteral("data")).toObject();
        QJsonObject stream = data.value(QStringLiteral("stream")).toObject();
        stream[QStringLiteral("streamUID")] = QLatin1String(kStation);
        stream[QStringLiteral("streamDisplayType")] = QStringLiteral("MP3");
        // Qt's JSON objects are values, and reading one gives a copy. The changed stream goes back
        // into data, and data into the station, or the answer would keep the fixture's id.
        data[QStringLiteral("stream")] = stream;
        station[QStringLiteral("data")] = data;
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(station).toJson(QJsonDocument::Compact);
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(Tests::SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcaststream/") + QLatin1String(kStation)
                                     + QLatin1Char('/'),
                                 route);
    }

    void init()
    {
        m_vm = std::make_unique<ViewModel::CorvaneViewModel>();
        auto& session = *m_vm->SessionController();
        // The session is copied from the peers, ahead of the activation, so the modules find
        // servers and session data when they start.
        session.CopyGeoData(m_peers.session.GeoData());
        session.CopyDiscoveredServersData(m_peers.session.DiscoveredServers());
        session.CopySessionData(m_peers.session.SessionData());
        m_vm->NavigationController()->SetViewModelFactory(
            std::make_shared<ViewModel::BrowseNavigationViewModelFactory>());
        m_vm->FrameNavigator()->ActivateModule(m_host);
        Tests::awaitTask(m_vm->ActivateModules(Common::AppStartTrigger::DEFAULT));
        // Forgets what the activation itself asked for, so the test starts with an empty request
        // list.
        m_peers.catalogue.clearRequests();
    }

    void cleanup()
    {
        // The order matters: stop the modules, wait for the station to lose its listeners, then
        // destroy the view model. The next test counts listeners from zero.
        Tests::awaitTask(m_vm->StopActivity());
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 0, 20000);
        m_vm.reset();
        // Gives events that were queued during the shutdown a chance to run before the next test
        // builds a new view model.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // "StartRadioListen": the station's page is asked for the footer, and the station plays in
    // the footer: the player's position advances.
    void startRadioListenPlaysTheStation()
    {
        choose(QStringLiteral("StartRadioListen"), listedStation());
        auto* player = m_vm->PlaybackController()->Player();
        QTRY_COMPARE_WITH_TIMEOUT(player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 20000);
        // The state alone would not prove sound. The position must move at least 1500 ms beyond
        // this first reading: from 200 ms, for example, to 1700 ms or more.
        const auto first = player->CurrentPlayer().position();
        QTRY_VERIFY_WITH_TIMEOUT(player->CurrentPlayer().position() >= first + std::chrono::milliseconds(1500), 20000);
        QCOMPARE(m_vm->PlaybackController()->States()->FooterUnit()->ItemUid(), QLatin1String(kStation));
        // One connection to the station, so playing did not open a second one beside it.
        QCOMPARE(m_peers.listeners(), 1);
    }

    // "RecordRadioApart": the station records, cut into songs: what it writes grows.
    void recordRadioApartRecordsTheStation()
    {
        // Log files lie under the same home and grow too. Their size is subtracted so that logging
        // cannot pass for a recording.
        const QString logs = Common::FolderWorker().GetFolderForLogging();
        const auto written = [&] { return Tests::bytesUnder(g_home) - Tests::bytesUnder(logs); };
        const qint64 before = written();
        choose(QStringLiteral("RecordRadioApart"), listedStation());
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.listeners(), 1, 20000);
        // Two stages: first more than 32768 bytes beyond the start, then more than 16384 beyond
        // the new reading. The second shows that writing goes on after the first data.
        QTRY_VERIFY_WITH_TIMEOUT(written() > before + 32 * 1024, 30000);
        const qint64 later = written();
        QTRY_VERIFY_WITH_TIMEOUT(written() > later + 16 * 1024, 30000);
        // Recording uses the station connection without starting the player, which must still be
        // stopped.
        QCOMPARE(m_vm->PlaybackController()->Player()->CurrentPlaybackState(), ShadowPlayerState::STOPPED);
    }
};

CORVANE_TEST_MAIN(TestMenuActionsEndToEnd)
#include "tst_MenuActionsEndToEnd.moc"
