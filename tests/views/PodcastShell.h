#pragma once

#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/PageReady.h"
#include "tests/views/ShellPeers.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "views/module/ViewsModule.h"
#include "views/pages/BrowsePageFrame.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace Corvane::Tests {

// The main page over the demo's catalogue with the podcast views answered (home, a category,
// the search, the refresh, two podcasts with their episode lists, the episodes' single views
// and their download data pointing at a loopback file server with a lame MP3), opened on the
// podcast page or on a podcast's episode page.
class PodcastShell {
public:
    static inline const QString kPrefix = QString::fromLatin1(ShellPeers::kSessionPrefix);
    static inline const QString kHome = kPrefix + QStringLiteral("broadcast/podcast/browse/HomeView/");
    static inline const QString kSearch = kHome + QStringLiteral("SearchView/");
    static inline const QString kRefresh = kPrefix + QStringLiteral("broadcast/podcast/browse/refresh");
    static inline const QString kEpisodes = kPrefix + QStringLiteral("broadcast/podcast/PodcastEpisodeList");
    static inline const QString kOneEpisode = kHome + QStringLiteral("PodcastEpisodeList/OneEpisode/");

    bool start()
    {
        Views::ViewsModule::registerTypes();
        const QString mp3 = episodeMp3();
        if (!media.isValid() || !AudioFixtures::makeMp3At(mp3, 30.0))
            return false;
        episodeFiles.setContentFile(mp3);
        return episodeFiles.start() && peers.start();
    }

    void prepare()
    {
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        Common::ActionLocker::Instance().UnlockActions();
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
        // The podcast requests read the language settings the first start writes.
        Common::ApplicationSettings::InitializeDefaults();
        Common::ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        Common::ApplicationSettings::SetPodcastMediaType(QStringLiteral("all"));
        peers.prepare();
        answer(kHome, "podcast-home.json");
        answer(kHome + QStringLiteral("Category/Science/"), "podcast-category-science.json");
        answer(kSearch, "podcast-search.json");
        answer(kRefresh, "podcast-home.json");
        answer(kHome + QStringLiteral("podcast/field-notes/"), "podcast-field-notes.json");
        answer(kHome + QStringLiteral("podcast/workbench/"), "podcast-workbench.json");
        answerForQuery(kEpisodes, "podcastUID=field-notes", "episodes-field-notes.json");
        answerForQuery(kEpisodes, "podcastUID=workbench", "episodes-workbench.json");
        for (const char* uid : {"fn-1", "fn-2", "wb-1"}) {
            answer(kOneEpisode + QLatin1String(uid), (std::string("episode-") + uid + ".json").c_str());
            HttpTestRoute download;
            download.body = ShellPeers::fixture((std::string("episode-download-") + uid + ".json").c_str())
                                .replace("@MEDIA@", episodeFiles.url(QString()).toUtf8());
            peers.catalogue.answer(kPrefix + QStringLiteral("broadcastepisode/%1/episode").arg(QLatin1String(uid)),
                                   download);
        }
    }

    bool end()
    {
        const bool settled = !harness || !main()
            || QTest::qWaitFor([this] { return main()->PendingStarts() == 0; }, 15000);
        harness.reset();
        peers.end();
        return settled;
    }

    // The 30 s MP3 the episode server serves.
    QString episodeMp3() const { return QDir(media.path()).filePath(QStringLiteral("episode.mp3")); }

    Views::MainPage* main() const { return qobject_cast<Views::MainPage*>(harness->root()); }
    Views::BrowsePageFrame* current() const { return main()->FrameView()->CurrentPage(); }

    // The main page at the size, started.
    bool openMain(int width, int height)
    {
        harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(harness->engine());
        if (!harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, height)) {
            qWarning() << harness->errorString();
            return false;
        }
        main()->mainPage_Loaded();
        return QTest::qWaitFor([this] { return main()->Started(); }, 30000);
    }

    // The podcast page loaded (its tiles shown and the page ready) and keeping its size.
    bool openPodcasts(int width, int height)
    {
        if (!openMain(width, height))
            return false;
        main()->FrameView()->Navigate(
            QStringLiteral("PodcastPage"),
            QVariant::fromValue(ViewModel::NavigationTuple{main()->ViewModelRoot(), nullptr, {}}));
        const bool loaded = QTest::qWaitFor(
            [this] {
                return main()->FrameView()->CurrentPageName() == u"podcastPage"
                    && current()->property("isReadyFoItemSelection").toBool() && tile(u"Field Notes");
            },
            30000);
        if (!loaded) {
            QByteArray paths;
            for (const auto& request : peers.catalogue.requests())
                paths += request.path + ' ';
            qWarning() << "podcast page not loaded:" << main()->FrameView()->CurrentPageName()
                       << current()->property("isReadyFoItemSelection")
                       << harness->findAll(QStringLiteral("dashboardTile")).size() << paths;
        }
        // The page's reload for the banner's resize shows the home list again and holds the lock
        // under what a case does next: it is over first.
        return loaded && sizeSettled();
    }

    bool sizeSettled() { return pageSizeSettled(*harness, main(), peers); }

    // The podcast page, then the podcast's episode page with its first episode selected.
    bool openEpisodes(int width, int height, QStringView podcast = u"Field Notes")
    {
        if (!openPodcasts(width, height))
            return false;
        // A tap that something else's action lock swallowed, or whose answer came too late under
        // load, leaves the podcast page: the user taps again.
        for (int attempt = 0; attempt < 3 && main()->FrameView()->CurrentPageName() == u"podcastPage"; ++attempt) {
            if (!actionsFree())
                return false;
            current()->itemsView_Tapped(tile(podcast)->property("record"), QString());
            if (QTest::qWaitFor([this] { return main()->FrameView()->CurrentPageName() != u"podcastPage"; }, 10000))
                break;
        }
        const bool opened = QTest::qWaitFor(
            [this] {
                return main()->FrameView()->CurrentPageName() == u"episodePage"
                    && !current()->property("selectedEpisodeName").toString().isEmpty()
                    && current()->TimeoutForDoubleTapped() == 300
                    && !main()->ViewModelRoot()->MessageShowing()->IsUiBlocked();
            },
            30000);
        if (!opened)
            qWarning() << "episode page not opened:" << main()->FrameView()->CurrentPageName()
                       << current()->property("selectedEpisodeName") << current()->TimeoutForDoubleTapped()
                       << main()->ViewModelRoot()->MessageShowing()->IsUiBlocked()
                       << Common::ActionLocker::Instance().ActionsAreLocked();
        return opened;
    }

    // A podcast's single view as the podcast page hands it to the episode page; the page asks
    // for the podcast's episodes by its id.
    ViewModel::NavigationTuple podcastTuple(const QString& podcastUid, const QString& podcastName,
                                            const QString& pageKind = QStringLiteral("Episode")) const
    {
        using namespace Types::Podcast::Podcast;
        auto answer = std::make_shared<Types::Base::BroadcastAnswer>();
        auto view = std::make_shared<BroadcastPodcastSinglePodcastView>();
        view->data = std::make_shared<BroadcastPodcastSinglePodcastViewData>();
        view->data->podcast = std::make_shared<BroadcastPodcastPodcast>();
        view->data->podcast->podcastUID = podcastUid;
        view->data->podcast->podcastName = podcastName;
        answer->BroadcastSingleViewAnswer = view;
        return {main()->ViewModelRoot(), answer, pageKind};
    }

    // A tap while the page's own load still holds the action lock is dropped, as the user's is.
    static bool actionsFree()
    {
        return QTest::qWaitFor([] { return !Common::ActionLocker::Instance().ActionsAreLocked(); }, 15000);
    }

    // The shown item of that name with that text.
    QQuickItem* shown(const QString& objectName, QStringView text) const
    {
        for (QQuickItem* item : harness->findAll(objectName)) {
            if (item->property("text").toString() == text && item->isVisible())
                return item;
        }
        return nullptr;
    }

    // The shown episode tile with that text.
    QQuickItem* episodeTile(QStringView text) const { return shown(QStringLiteral("episodeTile"), text); }

    // The shown tile with that text.
    QQuickItem* tile(QStringView text) const { return shown(QStringLiteral("dashboardTile"), text); }

    // The list of "Field Notes" with its first episode kept and "Episode 1" … after it, up to
    // count episodes.
    static QByteArray episodeList(int count)
    {
        QJsonObject list = QJsonDocument::fromJson(ShellPeers::fixture("episodes-field-notes.json")).object();
        const QJsonObject first = list.value(QStringLiteral("data")).toArray().at(0).toObject();
        QJsonArray data{first};
        for (int i = 1; i < count; ++i) {
            QJsonObject item = first;
            QJsonObject episode = item.value(QStringLiteral("episode")).toObject();
            const QString uid = QStringLiteral("bench-%1").arg(i);
            const QString name = QStringLiteral("Episode %1").arg(i);
            episode.insert(QStringLiteral("episodeUID"), uid);
            episode.insert(QStringLiteral("episodeName"), name);
            item.insert(QStringLiteral("episode"), episode);
            item.insert(QStringLiteral("text"), name);
            item.insert(QStringLiteral("itemID"), 10000 + i);
            item.insert(QStringLiteral("navigationURL"), QStringLiteral("OneEpisode/") + uid);
            data.append(item);
        }
        list.insert(QStringLiteral("data"), data);
        return QJsonDocument(list).toJson(QJsonDocument::Compact);
    }

    void answer(const QString& path, const char* fixture)
    {
        HttpTestRoute route;
        route.body = ShellPeers::fixture(fixture);
        peers.catalogue.answer(path, route);
    }

    void answerForQuery(const QString& path, const QByteArray& query, const char* fixture)
    {
        HttpTestRoute route;
        route.body = ShellPeers::fixture(fixture);
        peers.catalogue.answerForQuery(path, query, route);
    }

    // How many requests went to the path (query ignored).
    int requestsTo(const QString& path) const
    {
        int count = 0;
        for (const auto& request : peers.catalogue.requests())
            count += request.path == path.toUtf8() ? 1 : 0;
        return count;
    }

    // The target of the last request to the path; empty when none came.
    QByteArray lastTargetTo(const QString& path) const
    {
        QByteArray target;
        for (const auto& request : peers.catalogue.requests()) {
            if (request.path == path.toUtf8())
                target = request.request.target;
        }
        return target;
    }

    // Clicks the shown tile or episode tile once it lies still and the lock is free.
    bool tapTile(QStringView text)
    {
        return sizeSettled() && tapWhenReady(*harness, [this, text] { return tile(text); });
    }
    bool tapEpisodeTile(QStringView text)
    {
        return sizeSettled() && tapWhenReady(*harness, [this, text] { return episodeTile(text); });
    }

    QTemporaryDir media;
    RangeFileServer episodeFiles;
    ShellPeers peers;
    std::unique_ptr<QuickHarness> harness;
};

} // namespace Corvane::Tests
