#pragma once

#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/RadioStationList.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/PageReady.h"
#include "tests/views/ShellPeers.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "views/module/ViewsModule.h"
#include "views/pages/BrowsePageFrame.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace Corvane::Tests {

// The main page over the demo's catalogue with the radio views answered (home, one genre, the
// search, the refresh and the demo station), opened on the radio page.
class RadioShell {
public:
    static inline const QString kRadio = QString::fromLatin1(ShellPeers::kSessionPrefix)
        + QStringLiteral("broadcast/radio/browse/HomeView/");
    static inline const QString kSearch = kRadio + QStringLiteral("SearchView/");

    bool start()
    {
        Views::ViewsModule::registerTypes();
        // A station the page starts plays into no sound card.
        Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")});
        return peers.start();
    }

    // The catalogue hands the stream out as the one mirror of the station with that uid.
    void answerMirror(const QString& uid, const QUrl& stream)
    {
        QJsonObject mirrors =
            QJsonDocument::fromJson(FakeCatalogueServer::fixture(QStringLiteral("mirrors.json"))).object();
        mirrors[QStringLiteral("streamUID")] = uid;
        mirrors[QStringLiteral("mirrors")] = QJsonArray{stream.toString()};
        HttpTestRoute route;
        route.body = QJsonDocument(mirrors).toJson(QJsonDocument::Compact);
        peers.catalogue.answer(QString::fromLatin1(ShellPeers::kSessionPrefix) + QStringLiteral("broadcaststream/")
                                   + uid + QStringLiteral("/mirrors"),
                               route);
    }

    void prepare()
    {
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::ActionLocker::Instance().UnlockActions();
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
        peers.prepare();
        answer(kRadio, "radio-home.json");
        answer(kRadio + QStringLiteral("Genre/Rock/"), "radio-genre-rock.json");
        answer(kSearch, "radio-search.json");
        answer(kRadio + QStringLiteral("station/demo/"), "radio-station-demo.json");
        answer(QString::fromLatin1(ShellPeers::kSessionPrefix) + QStringLiteral("broadcast/radio/browse/refresh"),
               "radio-home.json");
    }

    // A restart the connector asked for ends before the page goes; false when it did not.
    bool end()
    {
        bool settled = !harness || !main() || QTest::qWaitFor([this] { return main()->PendingStarts() == 0; }, 15000);
        settled = stopControllers() && settled;
        harness.reset();
        peers.end();
        return settled;
    }

    // Stations the case played or recorded stop before the page goes: a start still under way
    // would resume into a module that is gone.
    bool stopControllers()
    {
        auto* module = harness && main() ? main()->ViewModelRoot()->ControllersController() : nullptr;
        if (!module)
            return true;
        // The player's switches take turns: this stop begins once a start under way has ended.
        if (auto* player = main()->ViewModelRoot()->PlaybackController()->Player())
            QCoro::waitFor(player->SwitchThePlayback(Common::PlaybackType::RADIO, Common::PlaybackCommand::STOP,
                                                     nullptr, nullptr, nullptr));
        const auto idle = [module] { return module->ControllersList().isEmpty(); };
        for (int round = 0; round < 3 && !idle(); ++round) {
            QCoro::waitFor(module->StopAllControllers());
            if (QTest::qWaitFor(idle, 10000))
                break;
        }
        settleReports();
        return idle();
    }

    // The player reports its state changes from the pool to the session's server with the
    // session it is given; the session goes with the page, so those reports end first: until
    // the server has heard nothing new for half a second.
    void settleReports() { peers.waitForQuiet(); }

    Views::MainPage* main() const { return qobject_cast<Views::MainPage*>(harness->root()); }
    Views::BrowsePageFrame* current() const { return main()->FrameView()->CurrentPage(); }

    // The main page at the size, started, with the radio page loaded (tiles or rows shown).
    bool openRadio(int width, int height)
    {
        harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(harness->engine());
        if (!harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, height)) {
            qWarning() << harness->errorString();
            return false;
        }
        main()->mainPage_Loaded();
        if (!QTest::qWaitFor([this] { return main()->Started(); }, 30000))
            return false;
        main()->FrameView()->Navigate(
            QStringLiteral("RadioPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        return QTest::qWaitFor(
            [this] {
                return main()->FrameView()->CurrentPageName() == u"radioPage"
                    && current()->TimeoutForDoubleTapped() == 300
                    && (tile(u"Harbour Jazz") || tile(RadioStationList::stationName(0))
                        || !harness->findAll(QStringLiteral("radioListRow")).isEmpty());
            },
            30000);
    }

    // The shown tile with that text.
    QQuickItem* tile(QStringView text) const
    {
        for (QQuickItem* item : harness->findAll(QStringLiteral("dashboardTile"))) {
            if (item->property("text").toString() == text && item->isVisible())
                return item;
        }
        return nullptr;
    }

    void answer(const QString& path, const char* fixture) { answerBody(path, ShellPeers::fixture(fixture)); }
    void answerBody(const QString& path, const QByteArray& body)
    {
        HttpTestRoute route;
        route.body = body;
        peers.catalogue.answer(path, route);
    }

    bool sizeSettled() { return pageSizeSettled(*harness, main(), peers); }

    // Clicks the tile once the page keeps its size, the tile lies still and the lock is free.
    bool tapTile(QStringView text, int timeout = 30000)
    {
        if (sizeSettled() && tapWhenReady(*harness, [this, text] { return tile(text); }, timeout))
            return true;
        qWarning() << "tile" << text << "not ready";
        return false;
    }

    ShellPeers peers;
    std::unique_ptr<QuickHarness> harness;
};

} // namespace Corvane::Tests
