/*
 * Builds a central view model for tests and gives short ways to put it into a known state. The
 * constructor installs the factory first and activates the modules second, because the activation
 * is what asks the factory for an updater. A test then picks a page, fills units or a list, drives
 * the updater and reads the results from the same shared objects.
 */
#pragma once

#include "tests/helpers/RecordingNavigationViewModels.h"
#include "types/Base/BroadcastCurrentPlaying.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioStream.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/PageStateModel.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/statusupdating/StatusUpdaterViewModel.h"

#include <memory>

namespace Corvane::Tests {

// A central view model whose navigation makes real status updaters and recording page view
// models, with the playback module activated, so the updater's units and lists are real.
class StatusUpdaterRig {
public:
    StatusUpdaterRig() : vm(std::make_unique<ViewModel::CorvaneViewModel>()), views(std::make_shared<RecordingNavigationViewModels>())
    {
        // Set before the factory is handed over and activated, so the updater made during
        // activation is the real one.
        views->makeStatusUpdater = [](ViewModel::CorvaneViewModel& model) {
            return std::make_unique<ViewModel::StatusUpdating::StatusUpdaterViewModel>(model);
        };
        vm->NavigationController()->SetViewModelFactory(views);
        activate();
    }

    // One activation of the navigation and playback modules, as the central view model does it.
    void activate()
    {
        // Navigation goes first, since the playback activation is handed the navigation
        // controller. Calling activate() again may replace the updater, so a reference taken
        // earlier should be fetched anew.
        vm->NavigationController()->ActivateModule(*vm);
        vm->PlaybackController()->ActivateModule(*vm->ActivePage(), *vm->SessionController(), *vm->RequestController(),
                                                 *vm->ControllersController(), *vm->FrameNavigator(),
                                                 *vm->NavigationController());
    }

    ViewModel::StatusUpdating::StatusUpdaterViewModel& updater() const
    {
        // The cast is dereferenced directly, so this relies on an activation having made a
        // StatusUpdaterViewModel.
        return *dynamic_cast<ViewModel::StatusUpdating::StatusUpdaterViewModel*>(vm->NavigationController()->StatusUpdater());
    }
    ViewModel::Playback::PlaybackStates& states() const { return *vm->PlaybackController()->States(); }
    void showPage(Common::ActivePageName page) const { vm->ActivePage()->SetActivePage(page); }

    // Puts a unit on screen for a station's controller.
    void showInUnit(ViewModel::Playback::ViewUnit& unit, const QString& uid, Common::UnitType type) const
    {
        // Both the unit and its status get the same uid, so the unit stands for the item on screen
        // and for the controller that reports on it.
        unit.SetIsClear(false);
        unit.SetUnitType(type);
        unit.SetItemUid(uid);
        unit.UnitStatus()->setControllerId(uid);
    }

    // The default age of -1 leaves currentlyPlaying null, a station without track data. An age of
    // 0 or more creates the object, so station("s1", 0) has an empty track with age 0.
    static std::shared_ptr<Types::Radio::BroadcastRadioListItem> station(const QString& uid, int age = -1)
    {
        auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
        item->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
        item->stream->streamUID = uid;
        if (age >= 0) {
            item->currentlyPlaying = std::make_shared<Types::Base::BroadcastCurrentPlaying>();
            item->currentlyPlaying->setAge(age);
        }
        return item;
    }

    // Shows the items as the list of a page view model's state.
    static void showList(ViewModel::PageStateModel& state, QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items)
    {
        auto list = std::make_shared<Types::Base::BroadcastListView>();
        list->setData(std::move(items));
        state.SetInternalListViewData(list);
    }

    RecordingListPage& radioPage() const { return *dynamic_cast<RecordingListPage*>(vm->NavigationController()->RadioNavigation()); }
    RecordingListPage& podcastPage() const
    {
        return *dynamic_cast<RecordingListPage*>(vm->NavigationController()->PodcastNavigation());
    }
    RecordingRecordPage& recordPage() const
    {
        return *dynamic_cast<RecordingRecordPage*>(vm->NavigationController()->RecordNavigation());
    }

    // The pointer is const: a second activation works on the same view model instead of a new one.
    const std::unique_ptr<ViewModel::CorvaneViewModel> vm;
    // Kept by the rig as well as passed to the navigation controller, so tests can reach the log
    // of recorded page calls.
    const std::shared_ptr<RecordingNavigationViewModels> views;
};

} // namespace Corvane::Tests
