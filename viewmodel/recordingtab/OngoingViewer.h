#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastListView.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/recordingtab/BlockParametersModel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace Corvane::ViewModel::Modules::Request {
class RequestControllerModule;
}
namespace Corvane::ViewModel::Modules::Controller {
class ControllersOperationModule;
}
namespace Corvane::ViewModel::Modules::Size {
class SizeControllerModule;
}

namespace Corvane::ViewModel::RecordingTab {

// The ongoing block of the recordings page: the stations the server lists as recorded in this
// session, then the stickers of the episode downloads that run or have just ended. A download
// that has ended stays for one more refresh, then the controllers module lets its controller
// go. The block is one list view in the page state, never in its grouped source.
//
// UI thread only. Two refreshes may overlap; each empties the block first, and the one that
// ends last decides.
class OngoingViewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::BlockParametersModel* blockParameters READ BlockParameters CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::PageStateModel* broadcastPageState READ BroadcastPageState CONSTANT)

public:
    using Items = QList<std::shared_ptr<Types::Base::BroadcastBaseItem>>;
    using ListView = std::shared_ptr<Types::Base::BroadcastListView>;

    // None of the modules is owned; they outlive the view models of their activation.
    OngoingViewer(Modules::Request::RequestControllerModule* requestController,
                  Modules::Controller::ControllersOperationModule* controllersModule,
                  Modules::Size::SizeControllerModule* sizeController, QObject* parent = nullptr);

    BlockParametersModel* BlockParameters() const { return blockParameters.get(); }
    PageStateModel* BroadcastPageState() const { return broadcastPageState.get(); }

    // A failing request fails the refresh, with the block left empty.
    QCoro::Task<> RefreshOngoingList();
    // The server's recorded stations; none when its answer holds no radio list.
    QCoro::Task<std::optional<Items>> RefreshRecordingList(qint32 tileCountDivider);
    // Sweeps the ended downloads, then the stickers of the episode controllers in list order.
    Items RefreshDownloadingList();
    // None when both lists are missing or empty, else one list view of the recordings, then
    // the downloads.
    static ListView GlueLists(const std::optional<Items>& recordingStreams, const Items& downloadingEpisodes);
    void NullableSource();
    void ConstructPageDueLayout(ListView broadcastListView);

private:
    Modules::Request::RequestControllerModule* requestController;
    Modules::Controller::ControllersOperationModule* controllersModule;
    Modules::Size::SizeControllerModule* sizeController;
    const std::unique_ptr<BlockParametersModel> blockParameters;
    const std::unique_ptr<PageStateModel> broadcastPageState;
};

} // namespace Corvane::ViewModel::RecordingTab
