#pragma once

#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/ShellPeers.h"
#include "viewmodel/NavigationTuple.h"
#include "views/module/ViewsModule.h"
#include "views/pages/BrowsePageFrame.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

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
        return peers.start();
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
        const bool settled = !harness || !main()
            || QTest::qWaitFor([this] { return main()->PendingStarts() == 0; }, 15000);
        harness.reset();
        peers.end();
        return settled;
    }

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
        if (!QTest::qWaitFor([this] { return main()->Started(); }, 15000))
            return false;
        main()->FrameView()->Navigate(
            QStringLiteral("RadioPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        return QTest::qWaitFor(
            [this] {
                return main()->FrameView()->CurrentPageName() == u"radioPage"
                    && current()->TimeoutForDoubleTapped() == 300
                    && (tile(u"Harbour Jazz") || !harness->findAll(QStringLiteral("radioListRow")).isEmpty());
            },
            15000);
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

    void answer(const QString& path, const char* fixture)
    {
        HttpTestRoute route;
        route.body = ShellPeers::fixture(fixture);
        peers.catalogue.answer(path, route);
    }

    static QPointF centre(const QQuickItem* item) { return QuickHarness::sceneRect(item).center(); }

    ShellPeers peers;
    std::unique_ptr<QuickHarness> harness;
};

} // namespace Corvane::Tests
