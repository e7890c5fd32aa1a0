#pragma once

#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "viewmodel/RecordPageNavigation.h"
#include "viewmodel/recordingtab/DeleteSavedItemCommand.h"
#include "viewmodel/recordingtab/DownloadedEpisodeViewer.h"
#include "viewmodel/recordingtab/OngoingViewer.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include <memory>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::RecordingTab {

// The recordings page: the ongoing block, the recorded files and the downloaded episodes,
// refreshed in that order, and whether any of them has an entry (true until the first
// refresh says otherwise, so the page is not shown empty before it knows). Also opens a saved
// file's page for immediate playback and deletes saved files on request.
//
// After deactivate() the refreshes do nothing and the delete command is dropped. UI thread
// only; refreshes may interleave at their awaits, and the one that ends last decides a block.
class RecordNavigationViewModel : public RecordPageNavigation {
    Q_OBJECT
    Q_PROPERTY(bool atLeastOneItemExist READ AtLeastOneItemExist NOTIFY atLeastOneItemExistChanged)
    Q_PROPERTY(bool firstTimeRefreshed READ FirstTimeRefreshed NOTIFY firstTimeRefreshedChanged)
    Q_PROPERTY(
        Corvane::ViewModel::RecordingTab::OngoingViewer* ongoingRecordingViewer READ OngoingRecordingViewer CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::RecordedStreamsViewer* recordedViewer READ RecordedViewer CONSTANT)
    Q_PROPERTY(
        Corvane::ViewModel::RecordingTab::DownloadedEpisodeViewer* downloadedViewer READ DownloadedViewer CONSTANT)
    Q_PROPERTY(
        Corvane::ViewModel::RecordingTab::DeleteSavedItemCommand* deleteSavedItemCommand READ DeleteCommand CONSTANT)

public:
    static inline const QString IMMEDIATELY_START_TO_PLAY = QStringLiteral("immediately_start_to_play");

    explicit RecordNavigationViewModel(CorvaneViewModel& corvaneViewModel, QObject* parent = nullptr);
    ~RecordNavigationViewModel() override;

    OngoingViewer* OngoingRecordingViewer() const { return ongoingViewer.get(); }
    RecordedStreamsViewer* RecordedViewer() const { return recordedViewer.get(); }
    DownloadedEpisodeViewer* DownloadedViewer() const { return downloadedViewer.get(); }
    DeleteSavedItemCommand* DeleteCommand() const { return deleteCommand.get(); }
    bool AtLeastOneItemExist() const { return atLeastOneItemExist; }
    bool FirstTimeRefreshed() const { return firstTimeRefreshed; }

    // The three blocks in order, then the check; a failing block ends it there.
    QCoro::Task<> RefreshAllParts();
    QCoro::Task<> UpdateOngoing() override;
    QCoro::Task<> UpdateRecordedStreams() override;
    QCoro::Task<> UpdateDownloadedEpisodes() override;
    // Notifies on every call, also without a change.
    Q_INVOKABLE void CheckForItemsExisting();

    // A saved list item's page, to play at once; none for anything else.
    std::optional<NavigationTuple>
    LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem> item) override;
    // The file's page, to play at once; the entity is handed on as it is.
    std::optional<NavigationTuple>
    LocalItemFastPlayNavigation(std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> entity);
    PageStateModel* OngoingPageState() const override;
    QCoro::Task<> DeleteSavedFile(std::shared_ptr<Types::Local::BroadcastLocalListItem> item) override;
    void deactivate() override;

Q_SIGNALS:
    void atLeastOneItemExistChanged();
    void firstTimeRefreshedChanged();

private:
    void SetAtLeastOneItemExist(bool value);
    // Awaits the refresh, then looks at what the blocks hold, unless this went meanwhile.
    template <typename T> QCoro::Task<> CheckAfter(QCoro::Task<T> refresh);

    CorvaneViewModel* corvaneViewModel;
    const std::unique_ptr<OngoingViewer> ongoingViewer;
    const std::unique_ptr<RecordedStreamsViewer> recordedViewer;
    const std::unique_ptr<DownloadedEpisodeViewer> downloadedViewer;
    const std::unique_ptr<DeleteSavedItemCommand> deleteCommand;
    bool atLeastOneItemExist = true;
    bool firstTimeRefreshed = false;
    bool deactivated = false;
};

} // namespace Corvane::ViewModel::RecordingTab
