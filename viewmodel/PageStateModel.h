/*
 * Holds the state behind one browse page and exposes part of it as Qt properties. The navigation
 * view models store the base path and breadcrumb of a fetched list, then have the page laid out
 * into this object; the next tapped link is resolved against the stored base path. The models are
 * handed out as raw pointers that stay owned here, while list views, breadcrumbs and groups are
 * shared pointers that other holders can keep alive.
 */
#pragma once

#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastListView.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"

#include <QMarginsF>
#include <QObject>

#include <memory>

namespace Corvane::ViewModel {

// What one list page shows: in the tile layouts the grouped server items, in the "List"
// layout the list view; the last list view the page was built from in both. The view models
// refill these objects and never replace them. Every setter notifies, also without a change,
// except the three base paths, which change silently. UI thread only.
class PageStateModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectedItemIndex READ SelectedItemIndex WRITE SetSelectedItemIndex NOTIFY selectedItemIndexChanged)
    Q_PROPERTY(Corvane::ViewModel::GroupsModel* serverItems READ ServerItemsCollectionViewSource CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::GroupsModel* localItems READ LocalItemsCollectionViewSource CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::GroupsModel* mixItems READ MixItemsCollectionViewSource CONSTANT)
    Q_PROPERTY(QString latestBreadcrumbText READ LatestBreadcrumbText NOTIFY latestBroadcastBreadcrumbChanged)
    // The items of ListViewAnswer; empty while it is none.
    Q_PROPERTY(Corvane::ViewModel::BroadcastItemsModel* listItems READ ListItems CONSTANT)
    Q_PROPERTY(bool hasListViewAnswer READ HasListViewAnswer NOTIFY listViewAnswerChanged)
    Q_PROPERTY(QString navigationUrl READ NavigationUrl WRITE SetNavigationUrl NOTIFY navigationUrlChanged)
    Q_PROPERTY(QMarginsF listMargin READ ListMargin WRITE SetListMargin NOTIFY listMarginChanged)

public:
    // The forms without a leading slash can be looked for in a link whether or not it starts with
    // one: PODCAST_CORE_PATH is found in both broadcast/podcast/browse/HomeView/a and
    // /broadcast/podcast/browse/HomeView/a. The radio and podcast _SLASH forms are the ones
    // requested for the home views.
    static inline const QString RADIO_CORE_PATH = QStringLiteral("broadcast/radio/browse/HomeView/");
    static inline const QString PODCAST_CORE_PATH = QStringLiteral("broadcast/podcast/browse/HomeView/");
    // No trailing slash here, unlike RECORD_CORE_PATH_SLASH: the two differ at both ends, so one
    // can't be made from the other by adding a leading slash.
    static inline const QString RECORD_CORE_PATH = QStringLiteral("broadcast/radio/browse/HomeView/recording");
    static inline const QString RADIO_CORE_PATH_SLASH = QStringLiteral("/broadcast/radio/browse/HomeView/");
    static inline const QString PODCAST_CORE_PATH_SLASH = QStringLiteral("/broadcast/podcast/browse/HomeView/");
    static inline const QString RECORD_CORE_PATH_SLASH = QStringLiteral("/broadcast/radio/browse/HomeView/recording/");

    using ListView = std::shared_ptr<Types::Base::BroadcastListView>;
    using Breadcrumb = std::shared_ptr<Types::Base::BroadcastBreadcrumb>;
    using Groups = QList<std::shared_ptr<BroadcastHomeGroupStructure>>;

    explicit PageStateModel(QObject* parent = nullptr);
    ~PageStateModel() override;

    int SelectedItemIndex() const { return selectedItemIndex; }
    void SetSelectedItemIndex(int value);
    GroupsModel* ServerItemsCollectionViewSource() const { return serverItemsCollectionViewSource.get(); }
    GroupsModel* LocalItemsCollectionViewSource() const { return localItemsCollectionViewSource.get(); }
    GroupsModel* MixItemsCollectionViewSource() const { return mixItemsCollectionViewSource.get(); }
    // Returns a reference to the member, so the next setter call changes what the caller sees;
    // copy the shared pointer to keep a breadcrumb across a co_await.
    const Breadcrumb& LatestBroadcastBreadcrumb() const { return latestBroadcastBreadcrumb; }
    void SetLatestBroadcastBreadcrumb(Breadcrumb value);
    QString LatestBreadcrumbText() const;
    const ListView& ListViewAnswer() const { return broadcastListView; }
    // Also refills ListItems.
    void SetListViewAnswer(ListView value);
    bool HasListViewAnswer() const { return broadcastListView != nullptr; }
    BroadcastItemsModel* ListItems() const { return listItems.get(); }
    const ListView& InternalListViewData() const { return internalListViewData; }
    void SetInternalListViewData(ListView value);
    const Groups& GroupsList() const { return groupsList; }
    void SetGroupsList(Groups value);
    QString NavigationUrl() const { return navigationUrl; }
    void SetNavigationUrl(const QString& value);
    // Starts at the tree's home path with a leading slash and is replaced by the basePath of the
    // lists taken later. Nobody is told of the change, so read it at the moment a link is
    // resolved.
    QString BaseRadioPath() const { return baseRadioPath; }
    void SetBaseRadioPath(const QString& value) { baseRadioPath = value; }
    QString BasePodcastPath() const { return basePodcastPath; }
    void SetBasePodcastPath(const QString& value) { basePodcastPath = value; }
    QString BaseRecordPath() const { return baseRecordPath; }
    void SetBaseRecordPath(const QString& value) { baseRecordPath = value; }
    QMarginsF ListMargin() const { return listMargin; }
    void SetListMargin(const QMarginsF& value);

    static QString RadioCorePath() { return RADIO_CORE_PATH; }
    static QString PodcastCorePath() { return PODCAST_CORE_PATH; }
    static QString RecordCorePath() { return RECORD_CORE_PATH; }
    static QString RadioCorePathSlash() { return RADIO_CORE_PATH_SLASH; }
    static QString PodcastCorePathSlash() { return PODCAST_CORE_PATH_SLASH; }
    static QString RecordCorePathSlash() { return RECORD_CORE_PATH_SLASH; }

Q_SIGNALS:
    void selectedItemIndexChanged();
    void latestBroadcastBreadcrumbChanged();
    void listViewAnswerChanged();
    // No property names this signal or groupsListChanged as its notifier, so a property binding
    // can't follow these values; a listener has to connect to the signal.
    void internalListViewDataChanged();
    void groupsListChanged();
    void navigationUrlChanged();
    void listMarginChanged();

private:
    int selectedItemIndex = -1;
    // The const pointers can't be reseated after construction, which is what lets the properties
    // over them be CONSTANT: a view reads the pointer once and follows the model behind it.
    const std::unique_ptr<GroupsModel> serverItemsCollectionViewSource;
    const std::unique_ptr<GroupsModel> localItemsCollectionViewSource;
    const std::unique_ptr<GroupsModel> mixItemsCollectionViewSource;
    // Starts as a default breadcrumb, not as null, so a reader before the first load gets an
    // object. The setter can still store null, which LatestBreadcrumbText checks for.
    Breadcrumb latestBroadcastBreadcrumb = std::make_shared<Types::Base::BroadcastBreadcrumb>();
    // Null until a list view is set, which makes HasListViewAnswer false at the start.
    ListView broadcastListView;
    const std::unique_ptr<BroadcastItemsModel> listItems;
    // Unlike broadcastListView, this starts as a default object and is null only after the setter
    // was given null.
    ListView internalListViewData = std::make_shared<Types::Base::BroadcastListView>();
    Groups groupsList;
    QString navigationUrl = QStringLiteral("");
    // The recording tree's base lies under the podcast tree, while RECORD_CORE_PATH lies under
    // the radio tree; both are kept as the server knows them.
    QString baseRadioPath = RADIO_CORE_PATH_SLASH;
    QString basePodcastPath = PODCAST_CORE_PATH_SLASH;
    QString baseRecordPath = QStringLiteral("/broadcast/podcast/browse/HomeView/recording");
    QMarginsF listMargin;
};

} // namespace Corvane::ViewModel
