/*
 * Shows one recorded file with a square cover or video, a position slider and the playback
 * buttons. ViewModelOf takes the file from the navigation parameter; Load makes it the header
 * unit, hands the video container to the player's box and starts the page's play logic, and
 * Leaving takes these connections back. Size, toolbar and footer all feed one layout calculation,
 * ActivateContentTriggers. Dragging the slider pauses the player, seeks along and resumes only
 * what was playing.
 */
#include "views/pages/SingleLocalPage.h"

#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "views/pages/VideoGridContainer.h"

#include <QPointer>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Corvane::Views {

using Common::ActivePageName;
using Common::MediaType;
using Common::UnitType;
using Types::Local::BroadcastLocalSingleFileEntity;

namespace {

int truncToInt(double value) { return static_cast<int>(std::trunc(value)); }

// Answers a module only if its States exist too, so callers may use States() unchecked. Player,
// VideoBox and Local can still be null and are tested where they are used.
ViewModel::Modules::Playback::PlaybackControllerModule* shownPlayback(ViewModel::CorvaneViewModel* vm)
{
    return vm && vm->PlaybackController() && vm->PlaybackController()->States() ? vm->PlaybackController() : nullptr;
}

} // namespace

SingleLocalPage::SingleLocalPage(QQuickItem* parent) : BrowsePageFrame(parent) {}

SingleLocalPage::~SingleLocalPage() = default;

// Works out the square side and the slider width from the room left, without touching the page.
// The desktop figures are the space kept for the other controls.
SingleLocalPage::Layout SingleLocalPage::CalculateParametersForSingleViewPage(PageContentStates state, double w,
                                                                              double h, int previousSlider)
{
    switch (state) {
    case PageContentStates::Content_Portrait_Phone_State: {
        const double limit = h - PHONE_MEDIA_INFORMATION_AREA_HEIGHT - PHONE_MEDIA_BUTTONS_AREA_HEIGHT
            - PHONE_BOTTOM_SAPACE_AREA_HEIGHT;
        // The square takes the full width unless the height left for it is smaller. The slider
        // follows the width alone: 360 gives 344.
        const int side = w <= limit ? truncToInt(w) : truncToInt(limit);
        return {side, side, truncToInt(w) - 16};
    }
    case PageContentStates::Content_Landscape_Phone_State: {
        // The smaller of the room beside the buttons and the height: the larger overflows the
        // screen.
        const int side = std::min(truncToInt(w - PHONE_MEDIA_BUTTONS_AREA_WIDTH - 16), truncToInt(h));
        // The slider gets what the square leaves: with a width of 800 and a side of 340 it is 424.
        return {side, side, truncToInt(w - side - 36)};
    }
    case PageContentStates::Content_Portrait_Big_Desktop_State: {
        // With a height of 900 and a width of 700, 563 is left above the controls, so the side and
        // the slider are both 563.
        const int side = std::min(truncToInt(h) - 337, truncToInt(w));
        return {side, side, side};
    }
    case PageContentStates::Content_Portrait_Small_Desktop_State: {
        // Here 287 is kept free: a height of 700 leaves 413, but a width of 400 limits the side to
        // 400.
        const int side = std::min(truncToInt(h) - 287, truncToInt(w));
        return {side, side, side};
    }
    case PageContentStates::Content_Landscape_Big_Desktop_State:
    case PageContentStates::Content_Landscape_Small_Desktop_State: {
        // The square has two fifths of the width, the slider the rest, each less 40. At 1000 by
        // 600 the side is min(400, 600) - 40 = 360 and the slider 560.
        const int side = std::min(truncToInt(0.4 * w), truncToInt(h)) - 40;
        return {side, side, truncToInt(w - 0.4 * w - 40)};
    }
    case PageContentStates::Content_Puny_Desktop_State: return {90, 90, truncToInt(w - 40)};
    }
    // For a state without a case the cover vanishes and the slider keeps its width.
    return {0, 0, previousSlider};
}

void SingleLocalPage::SetToolbarHeight(int value)
{
    if (toolbarHeight == value)
        return;
    toolbarHeight = value;
    Q_EMIT toolbarHeightChanged();
    // The toolbar's height is taken off the room for the content, so a new value needs a new
    // layout.
    ActivateContentTriggers();
}

void SingleLocalPage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    BrowsePageFrame::geometryChange(newGeometry, oldGeometry);
    // A move without a change of size cannot alter the layout.
    if (newGeometry.size() != oldGeometry.size())
        ActivateContentTriggers();
}

// Safe to call again at any time: sizes that come out the same emit nothing. Load, a resize and a
// new toolbar height all end here.
void SingleLocalPage::ActivateContentTriggers()
{
    auto* playback = shownPlayback(viewModel());
    const bool phone = Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE;
    const double footerHeight = playback && playback->States()->IsFooterVisible() ? FOOTER_HEIGHT : 0;
    double width = this->width();
    double height = this->height();
    // A phone is measured by its window; until the item has one, its own size is used.
    if (phone && window()) {
        width = window()->width();
        height = window()->height();
    }
    const double w = width - 8;
    // With a height of 708, a toolbar of 48 and no footer, 652 is left for the content.
    const double h = height - 8 - footerHeight - toolbarHeight;
    pageContentState = SingleRadioPage::GetPageContentStates(w, h, phone);
    const Layout layout = CalculateParametersForSingleViewPage(pageContentState, w, h, sliderWidth);
    const bool widthChanged = layout.coverWidth != coverWidth;
    const bool heightChanged = layout.coverHeight != coverHeight;
    const bool sliderChanged = layout.sliderWidth != sliderWidth;
    // All three sizes are stored before the first signal, so a handler of one never reads an
    // outdated value of another.
    coverWidth = layout.coverWidth;
    coverHeight = layout.coverHeight;
    sliderWidth = layout.sliderWidth;
    if (widthChanged)
        Q_EMIT CoverWidthChanged();
    if (heightChanged)
        Q_EMIT CoverHeightChanged();
    if (sliderChanged)
        Q_EMIT SliderWidthChanged();
    GoToState(SingleRadioPage::CONTENT_STATES_GROUP, SingleRadioPage::ContentStateName(pageContentState));
}

ViewModel::CorvaneViewModel* SingleLocalPage::ViewModelOf(const QVariant& parameter)
{
    // Every arrival that brings a file shows it; one without keeps the file shown before.
    if (parameter.canConvert<ViewModel::NavigationTuple>()) {
        const auto tuple = parameter.value<ViewModel::NavigationTuple>();
        // The static cast below checks nothing at run time, so the type has to be confirmed here
        // first.
        if (tuple.answer && tuple.answer->IsSingleViewPresent<BroadcastLocalSingleFileEntity>())
            singleLocalView = std::static_pointer_cast<BroadcastLocalSingleFileEntity>(
                tuple.answer->BroadcastSingleViewAnswer);
    }
    return BrowsePageFrame::ViewModelOf(parameter);
}

void SingleLocalPage::Arrived()
{
    auto* vm = viewModel();
    vm->ActivePage()->SetActivePage(ActivePageName::SINGLE_LOCAL);
    if (!vm->PaneShell()->RecordItem()->IsItemActive()) {
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->RecordItem()->SetIsItemActive(true);
    }
}

// Finds the container by its object name on each call; null if the page has no such child.
VideoGridContainer* SingleLocalPage::VideoContainer() const
{
    return findChild<VideoGridContainer*>(QStringLiteral("videoContainer"));
}

QCoro::Task<> SingleLocalPage::Load()
{
    QPointer<SingleLocalPage> self(this);
    // The number of this arrival. After a wait it tells whether the page is still shown for the
    // same arrival, as it may have been left and entered again.
    const unsigned arrival = Arrival();
    ActivateContentTriggers();
    auto* vm = viewModel();
    if (!vm)
        co_return;
    vm->ActivePage()->SetActivePage(ActivePageName::SINGLE_LOCAL);
    // Set before the playback check, and Leaving likewise resets it before its own, so the pair
    // also matches when there is no playback.
    vm->SizeController()->SetPage(this);
    auto* playback = shownPlayback(vm);
    if (!playback)
        co_return;
    if (auto* box = playback->VideoBox())
        box->SetLocalVideoGridContainer(VideoContainer());
    if (singleLocalView) {
        auto* record = dynamic_cast<ViewModel::RecordingTab::RecordNavigationViewModel*>(
            vm->NavigationController()->RecordNavigation());
        // The header's next and previous come from the recordings lists.
        if (record && !record->FirstTimeRefreshed()) {
            // The lists are awaited before the file becomes the header unit, because its
            // neighbours are looked up in them.
            co_await record->RefreshAllParts();
            if (!self || !StillShown(arrival))
                co_return;
        }
        playback->SetUnitData(singleLocalView, Common::UnitLocation::HEADER);
        playback->ShowHideFooter();
        if (auto* status = vm->NavigationController()->StatusUpdater())
            status->UpdatePageContentFromHistoryList(ActivePageName::SINGLE_LOCAL);
    }
    // The player's video output needs its item before the video opens; the box then finds it
    // in place.
    if (auto* container = VideoContainer(); container && playback->States()->HeaderUnit()->MediaContentType() == MediaType::VIDEO
        && !playback->States()->IsSomethingPlaying())
        container->PlaceSurface();
    if (auto* local = playback->Local())
        co_await local->PageLoadingPlayPauseClick();
    // Measures again, since the footer may have appeared or gone since the first layout.
    if (self && StillShown(arrival))
        ActivateContentTriggers();
}

void SingleLocalPage::Leaving()
{
    // A drag cut off by leaving would otherwise still count as running, and slider changes on the
    // next visit would seek.
    isManipulationStarted = false;
    auto* vm = viewModel();
    if (!vm)
        return;
    vm->SizeController()->SetPage(nullptr);
    auto* playback = shownPlayback(vm);
    if (!playback)
        return;
    if (auto* container = VideoContainer())
        container->RemoveSurface();
    if (auto* box = playback->VideoBox())
        box->SetLocalVideoGridContainer(nullptr);
    // A video shows only here or in the footer: without the footer it would play on unseen.
    if (auto* local = playback->Local(); local && !playback->States()->IsFooterVisible())
        Platform::fireAndForget(local->CheckForVideoPlaybackStopNecessity(),
                                QStringLiteral("SingleLocalPage : leaving stops the video"));
}

void SingleLocalPage::playPauseButton_Click()
{
    auto* playback = shownPlayback(viewModel());
    if (!playback)
        return;
    QPointer<SingleLocalPage> self(this);
    Platform::fireAndForget(
        [](QPointer<SingleLocalPage> page,
           QPointer<ViewModel::Modules::Playback::PlaybackControllerModule> module) -> QCoro::Task<> {
            try {
                if (module)
                    co_await module->HeaderPlayPauseButtonClick();
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("playPauseButton_Click"), std::current_exception());
            }
        }(self, playback),
        QStringLiteral("SingleLocalPage : playPauseButton_Click"));
}

// Both buttons share this path; only the request type and the handler name written to the log
// differ. The values are passed as parameters for the same reason as in playPauseButton_Click.
void SingleLocalPage::NextPrevious(bool next)
{
    auto* playback = shownPlayback(viewModel());
    if (!playback)
        return;
    QPointer<SingleLocalPage> self(this);
    const auto direction = next ? Common::RequestType::NAVIGATE_NEXT : Common::RequestType::NAVIGATE_PREVIOUS;
    Platform::fireAndForget(
        [](QPointer<SingleLocalPage> page, QPointer<ViewModel::Modules::Playback::PlaybackControllerModule> module,
           Common::RequestType navigation, QString handler) -> QCoro::Task<> {
            try {
                if (module)
                    co_await module->NavigateNextPreviouse(navigation, QStringLiteral("local"), false, true, true);
            } catch (...) {
                if (page)
                    page->LogCatch(handler, std::current_exception());
            }
        }(self, playback, direction, next ? QStringLiteral("nextButton_Click") : QStringLiteral("previousButton_Click")),
        QStringLiteral("SingleLocalPage : next or previous"));
}

void SingleLocalPage::fullWindow_Click()
{
    auto* playback = shownPlayback(viewModel());
    auto* box = playback ? playback->VideoBox() : nullptr;
    // Switches only when the box holds a local player element.
    if (box && box->IsLocalMediaPlayerElementExist())
        box->SwitchTheFullWindowForLocal(true);
}

// Turns seconds into whole milliseconds, so 12.3456 becomes 12346. Negative, infinite and NaN
// values are refused before rounding, since llround gives no defined result for the last two.
void SingleLocalPage::Seek(double seconds)
{
    auto* playback = shownPlayback(viewModel());
    if (!playback || !playback->Player() || !std::isfinite(seconds) || seconds < 0)
        return;
    playback->Player()->CurrentPlayer().setPosition(
        std::chrono::milliseconds(static_cast<qint64>(std::llround(seconds * 1000.0))));
}

void SingleLocalPage::positionSlider_ManipulationStarted()
{
    auto* playback = shownPlayback(viewModel());
    if (!playback || !playback->Player())
        return;
    auto& player = playback->Player()->CurrentPlayer();
    // Read before the pause below, which would change the state. Buffering counts as playing, so a
    // file still filling its buffer resumes after the drag.
    playedBeforeManipulation = player.state() == Platform::MediaPlayer::State::Playing
        || player.state() == Platform::MediaPlayer::State::Buffering;
    player.pause();
    isManipulationStarted = true;
}

void SingleLocalPage::positionSlider_ValueChanged(double seconds)
{
    // The position moving on during playback seeks nothing.
    if (isManipulationStarted)
        Seek(seconds);
}

void SingleLocalPage::positionSlider_ManipulationCompleted()
{
    if (!isManipulationStarted)
        return;
    // Cleared before playback resumes, so the position moving on is not taken for a drag.
    isManipulationStarted = false;
    auto* playback = shownPlayback(viewModel());
    // A file that was paused stays paused after the drag.
    if (playback && playback->Player() && playedBeforeManipulation)
        playback->Player()->CurrentPlayer().play();
    playedBeforeManipulation = false;
}

// A tap seeks without the drag flag and neither pauses nor resumes the player.
void SingleLocalPage::positionSlider_Tapped(double seconds) { Seek(seconds); }

// The tuple carries no answer, here as in BackView, and that is what makes SinglePageFor name the
// recordings page.
QCoro::Task<std::optional<ViewModel::NavigationTuple>> SingleLocalPage::HomeView()
{
    co_return ViewModel::NavigationTuple{viewModel(), nullptr, QString()};
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> SingleLocalPage::BackView()
{
    co_return ViewModel::NavigationTuple{viewModel(), nullptr, QString()};
}

// A tuple that does carry an answer gets an empty name.
QString SingleLocalPage::SinglePageFor(const ViewModel::NavigationTuple& tuple) const
{
    // Home and back lead to the recordings.
    return tuple.answer ? QString() : QStringLiteral("RecordPage");
}

} // namespace Corvane::Views
