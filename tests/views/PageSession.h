#pragma once

#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/LocalSettings.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/ShellPeers.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/shell/MainPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace Corvane::Tests {

// The main page started against the fake servers, for the tests of the pages it shows: one
// page per case, pictures in "pages" beside the program.
class PageSession {
public:
    bool start()
    {
        Views::ViewsModule::registerTypes();
        return peers.start();
    }

    // A desktop, the lock free and fresh answers for the case.
    void prepare()
    {
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::ActionLocker::Instance().UnlockActions();
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
        peers.prepare();
    }

    // The main page at the size, its start run to the end.
    bool open(int width, int height)
    {
        harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(harness->engine());
        if (!harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, height)) {
            qWarning() << harness->errorString();
            return false;
        }
        page()->mainPage_Loaded();
        return QTest::qWaitFor([this] { return page()->Started(); }, 15000);
    }

    // A restart the connector asked for ends before the page goes; false when it did not.
    bool end()
    {
        const bool settled = !harness || !page()
            || QTest::qWaitFor([this] { return page()->PendingStarts() == 0; }, 15000);
        harness.reset();
        peers.end();
        return settled;
    }

    Views::MainPage* page() const { return qobject_cast<Views::MainPage*>(harness->root()); }

    // Once the blocking progress is gone: the window as pages/<name>.png; the path written, or
    // empty.
    QString savePicture(const QString& name) const
    {
        if (!QTest::qWaitFor([this] { return !page()->ViewModelRoot()->MessageShowing()->IsUiBlocked(); }, 10000))
            return {};
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/pages");
        if (!QDir().mkpath(dir))
            return {};
        return harness->savePng(dir + u'/' + name + QStringLiteral(".png"));
    }

    ShellPeers peers;
    std::unique_ptr<QuickHarness> harness;
};

} // namespace Corvane::Tests
