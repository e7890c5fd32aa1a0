#pragma once

#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/settings/LocalSettings.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/PageReady.h"
#include "tests/views/ShellPeers.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/shell/MainPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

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

    // The main page at the size, its start run to the end and the dashboard's reload for the
    // banner's resize over (a request of it still running when a case ends would outlive it).
    bool open(int width, int height)
    {
        harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(harness->engine());
        if (!harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, height)) {
            qWarning() << harness->errorString();
            return false;
        }
        page()->mainPage_Loaded();
        return QTest::qWaitFor([this] { return page()->Started(); }, 15000) && pageSizeSettled(*harness, page(), peers);
    }

    // A restart the connector asked for ends before the page goes; false when it did not.
    bool end()
    {
        const bool settled = !harness || !page()
            || QTest::qWaitFor([this] { return page()->PendingStarts() == 0; }, 15000);
        ShellPeers::stopActivity(harness && page() ? page()->ViewModelRoot() : nullptr);
        harness.reset();
        peers.end();
        return settled;
    }

    Views::MainPage* page() const { return qobject_cast<Views::MainPage*>(harness->root()); }

    // The delegate of a list's row once the list has made it; none before.
    QQuickItem* row(const QString& list, int index) const
    {
        auto* view = harness->find(list);
        if (!view)
            return nullptr;
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

    // Fresh, empty "cut", "continuous" and "podcasts" folders as the three folders in use;
    // false when they could not be made.
    bool useNewRecordingFolders()
    {
        folders.emplace();
        for (const char* name : {"cut", "continuous", "podcasts"}) {
            if (!QDir(folders->path()).mkpath(QString::fromLatin1(name)))
                return false;
        }
        Common::FolderWorker::SetTrackFolder(folder("cut"));
        Common::FolderWorker::SetContinuousFolder(folder("continuous"));
        Common::FolderWorker::SetPodcastFolder(folder("podcasts"));
        return true;
    }
    QString folder(const char* name) const { return folders->filePath(QString::fromLatin1(name)); }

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
    std::optional<QTemporaryDir> folders;
};

} // namespace Corvane::Tests
