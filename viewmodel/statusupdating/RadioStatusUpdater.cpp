/*
 * Puts controller states from the history onto station items and a single station's status,
 * advances track ages and works out the radio tab's activity. List methods skip a missing list and
 * items of other types, and pass station items to the static per-item methods. Matching goes by
 * stream uid.
 */
#include "viewmodel/statusupdating/RadioStatusUpdater.h"

#include "types/Radio/BroadcastRadioStream.h"
#include "viewmodel/TabItemModel.h"
#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

using Common::ShadowPlayerState;
using Common::ShadowRecorderState;

void RadioStatusUpdater::UpdateRadioItem(const History& history, Types::Radio::BroadcastRadioListItem& item)
{
    if (!item.stream || !item.stream->Status())
        return;
    auto& status = *item.stream->Status();
    for (const auto& entry : history) {
        // The stream uid serves as the controller id, and UpdateStatuses needs it in place before
        // it compares.
        status.setControllerId(item.stream->streamUID);
        if (StatusCopy::UpdateStatuses(*entry, status))
            return;
    }
}

void RadioStatusUpdater::UpdateRadioListView(const History& history,
                                             const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        if (auto* radio = dynamic_cast<Types::Radio::BroadcastRadioListItem*>(item.get()))
            UpdateRadioItem(history, *radio);
    }
}

void RadioStatusUpdater::UpdateRadioSingleView(const History& history,
                                               Types::LivingItems::ControllerStatus& statusFromSingleView) const
{
    StatusCopy::UpdateFromHistory(history, statusFromSingleView);
}

bool RadioStatusUpdater::CheckForTabActivities(const History& history, TabItemModel* tab) const
{
    if (!tab)
        return false;
    bool active = false;
    for (const auto& entry : history) {
        if (entry->ControllerType() != Common::ControllerType::RADIO)
            continue;
        const auto recorder = entry->RecorderStateIndex();
        // The two WAIT states count as recording too, so the tab turns active before the cut or
        // the continued recording has really begun. Other recorder states do not make it active by
        // themselves.
        const bool recording = recorder == ShadowRecorderState::RECORDANDCUT_WAIT ||
                               recorder == ShadowRecorderState::CONTINUERECORDING_WAIT ||
                               recorder == ShadowRecorderState::RECORDANDCUT ||
                               recorder == ShadowRecorderState::CONTINUERECORDING;
        if (entry->IsPlayingInProgress() || recording) {
            active = true;
            break;
        }
    }
    // Written even when nothing runs, which is what clears the mark after the last station stops.
    tab->SetIsItemHasActivity(active);
    return tab->IsItemHasActivity();
}

void RadioStatusUpdater::CountTimeForRadioItem(Types::Radio::BroadcastRadioListItem& item)
{
    // Items without a current track are skipped. The age grows by one per call, from 41 to 42 for
    // example, so the caller has to call once a second for it to stay in seconds.
    if (const auto& playing = item.CurrentlyPlaying())
        playing->setAge(playing->Age() + 1);
}

void RadioStatusUpdater::CountTimeForRadioListView(const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        if (auto* radio = dynamic_cast<Types::Radio::BroadcastRadioListItem*>(item.get()))
            CountTimeForRadioItem(*radio);
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
