/*
 * Sizes a station's square cover from the room the page has, picks the matching content state, and
 * runs the header's record, favour and search actions. Resizes, toolbar changes and footer
 * visibility all end in ActivateContentTriggers, which classifies the room, computes the cover and
 * switches the state. Arriving takes the station from the broadcast answer and loading puts it in
 * the header unit; the record and favour buttons then act on what the header shows, not on the
 * stored station. Their work runs in detached coroutines that may outlive the page, so they hold
 * it by QPointer. Load and Leaving pair up: one registers the page and follows the footer, the
 * other undoes both.
 */
#include "views/pages/SingleRadioPage.h"

#include "common/log/ImprovedLogger.h"
#include "common/settings/AutoLocalSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PlaybackUnitPresenter.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/recorder/RadioRecorder.h"
#include "viewmodel/modules/recorder/RecorderControllerModule.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/ports/FrameHost.h"

#include <QPointer>
#include <QQuickWindow>

#include <cmath>

namespace Corvane::Views {

using Common::ActivePageName;
using Common::ShadowRecorderState;
using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;
using Types::Radio::BroadcastRadioSingleStationEntity;

namespace {

int whole(double value) { return static_cast<int>(std::trunc(value)); }

// The object name FollowFooter searches for under the window's content item; without a match the
// footer counts as not shown.
const QString kFooterName = QStringLiteral("footerAreaButton");

} // namespace

SingleRadioPage::SingleRadioPage(QQuickItem* parent) : BrowsePageFrame(parent)
{
    Common::AutoLocalSettings::SaveSettingsValue(QStringLiteral("appstate"), QStringLiteral("Active"));
}

SingleRadioPage::~SingleRadioPage() = default;

// The order of the tests matters, as each relies on the earlier ones having failed. On a desktop,
// 700 by 380 is small landscape, 700 by 500 big landscape, 700 by 600 small portrait, and 500 by
// 400 puny.
SingleRadioPage::PageContentStates SingleRadioPage::GetPageContentStates(double w, double h, bool phone)
{
    if (phone)
        return w < h ? PageContentStates::Content_Portrait_Phone_State
                     : PageContentStates::Content_Landscape_Phone_State;
    if (w < 620 && h < 450)
        return PageContentStates::Content_Puny_Desktop_State;
    if (w >= 620 && h < 400)
        return PageContentStates::Content_Landscape_Small_Desktop_State;
    // Heights under 400 have already returned, so this covers 400 up to, but not including, 550.
    if (w >= 620 && h < 550)
        return PageContentStates::Content_Landscape_Big_Desktop_State;
    // Left here are narrow pages at least 450 high and wide ones at least 550 high; 650 splits
    // both into small and big.
    return h >= 650 ? PageContentStates::Content_Portrait_Big_Desktop_State
                    : PageContentStates::Content_Portrait_Small_Desktop_State;
}

// The cover is square in each state: a size is derived from one dimension and then limited by the
// other.
SingleRadioPage::Cover SingleRadioPage::CalculateCover(PageContentStates state, double w, double h)
{
    const auto square = [](int s) { return Cover{s, s}; };
    switch (state) {
    case PageContentStates::Content_Portrait_Phone_State: {
        // Takes off 138 in all, the same three heights SingleLocalPage.h declares for its phone
        // areas. At 360 by 600 the limit is 462 and the width wins with 360; at 360 by 400 the
        // limit of 262 wins.
        const double limit = h - 66 - 60 - 12;
        return square(whole(std::min(w, limit)));
    }
    case PageContentStates::Content_Landscape_Phone_State: {
        // The smaller of the room beside the texts and the height: the larger would overflow.
        const double limit = w - 360 - 16;
        return square(whole(std::min(limit, h)));
    }
    case PageContentStates::Content_Portrait_Big_Desktop_State: {
        // The height less a fixed 302, capped by the width: 700 by 700 gives 398, while 300 by 700
        // gives 300.
        const int s = whole(h) - 302;
        return square(s > w ? whole(w) : s);
    }
    case PageContentStates::Content_Portrait_Small_Desktop_State: {
        const int s = whole(h) - 252;
        return square(s > w ? whole(w) : s);
    }
    case PageContentStates::Content_Landscape_Big_Desktop_State: {
        // Two fifths of the width less 40. At 1000 by 500 that is 360; at 1500 by 500 it would be
        // 560, above the height, so the cover becomes 500 - 40 = 460.
        const int s = whole(0.4 * w) - 40;
        return square(s > whole(h) ? whole(h) - 40 : s);
    }
    case PageContentStates::Content_Landscape_Small_Desktop_State: {
        const int s = whole(0.4 * w) - 20;
        return square(s > whole(h) ? whole(h) - 20 : s);
    }
    case PageContentStates::Content_Puny_Desktop_State: return square(90);
    }
    // Reached only by a value outside the enumerators, since each of them returns in the switch.
    return square(90);
}

// Translates the enumerator into the state name handed to GoToState; the two differ in prefix, so
// a new enumerator needs its own case here or it yields an empty name.
QString SingleRadioPage::ContentStateName(PageContentStates state)
{
    switch (state) {
    case PageContentStates::Content_Portrait_Big_Desktop_State:
        return QStringLiteral("VisualSize_Portrait_Big_Desktop_State");
    case PageContentStates::Content_Portrait_Small_Desktop_State:
        return QStringLiteral("VisualSize_Portrait_Small_Desktop_State");
    case PageContentStates::Content_Landscape_Big_Desktop_State:
        return QStringLiteral("VisualSize_Landscape_Big_Desktop_State");
    case PageContentStates::Content_Landscape_Small_Desktop_State:
        return QStringLiteral("VisualSize_Landscape_Small_Desktop_State");
    case PageContentStates::Content_Puny_Desktop_State: return QStringLiteral("VisualSize_Puny_Desktop_State");
    case PageContentStates::Content_Portrait_Phone_State: return QStringLiteral("VisualSize_Portrait_Phone_State");
    case PageContentStates::Content_Landscape_Phone_State: return QStringLiteral("VisualSize_Landscape_Phone_State");
    }
    return {};
}

void SingleRadioPage::SetToolbarHeight(int value)
{
    // Setting the same height again stops here, without a signal or a new layout pass.
    if (toolbarHeight == value)
        return;
    toolbarHeight = value;
    Q_EMIT toolbarHeightChanged();
    ActivateContentTriggers();
}

void SingleRadioPage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    BrowsePageFrame::geometryChange(newGeometry, oldGeometry);
    // A pure move leaves the room unchanged, so only a new size recomputes the cover.
    if (newGeometry.size() != oldGeometry.size())
        ActivateContentTriggers();
}

// Safe to call repeatedly: the size signals go out only on a change, though the state is requested
// each time.
void SingleRadioPage::ActivateContentTriggers()
{
    const bool phone = Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE;
    const bool footerShown = footer && footer->isVisible();
    double width = this->width();
    double height = this->height();
    // On a phone the window's size replaces the item's as soon as the page is in a window.
    if (phone && window()) {
        width = window()->width();
        height = window()->height();
    }
    const double w = width - 8;
    // An item 800 high with the footer shown and a toolbar of 48 leaves 800 - 8 - 86 - 48 = 658,
    // the big portrait state, so the cover is at most 356.
    const double h = height - 8 - (footerShown ? FOOTER_HEIGHT : 0) - toolbarHeight;
    const auto state = GetPageContentStates(w, h, phone);
    const Cover cover = CalculateCover(state, w, h);
    // Both comparisons are made and both fields stored before either signal, so a handler reading
    // width and height sees a matching pair.
    const bool widthChanged = cover.width != coverWidth;
    const bool heightChanged = cover.height != coverHeight;
    coverWidth = cover.width;
    coverHeight = cover.height;
    if (widthChanged)
        Q_EMIT CoverWidthChanged();
    if (heightChanged)
        Q_EMIT CoverHeightChanged();
    GoToState(CONTENT_STATES_GROUP, ContentStateName(state));
}

void SingleRadioPage::FollowFooter(bool follow)
{
    // Dropping the old connection first keeps repeated calls from stacking up several, and makes a
    // call with false a plain reset.
    disconnect(footerFollow);
    footer = nullptr;
    if (!follow || !window())
        return;
    footer = window()->contentItem()->findChild<QQuickItem*>(kFooterName);
    if (footer)
        footerFollow = connect(footer, &QQuickItem::visibleChanged, this, &SingleRadioPage::ActivateContentTriggers);
}

void SingleRadioPage::Arrived()
{
    auto* vm = viewModel();
    // A station already held is kept; the answer is consulted only while there is none. The type
    // check must precede the static cast, which verifies nothing itself.
    if (!station) {
        if (const auto& answer = BroadcastAnswer();
            answer && answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>())
            station = std::static_pointer_cast<BroadcastRadioSingleStationEntity>(answer->BroadcastSingleViewAnswer);
    }
    // The other entries are deactivated before the radio one is set, since the reverse order would
    // clear it again.
    if (!vm->PaneShell()->RadioItem()->IsItemActive()) {
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->RadioItem()->SetIsItemActive(true);
    }
}

QCoro::Task<> SingleRadioPage::Load()
{
    auto* vm = viewModel();
    if (!vm)
        co_return;
    vm->ActivePage()->SetActivePage(ActivePageName::SINGLE_RADIO);
    vm->SizeController()->SetPage(this);
    // Must come before the layout pass, which reads the footer found here to decide whether to
    // subtract its height.
    FollowFooter(true);
    ActivateContentTriggers();
    if (auto* units = vm->NavigationController()->PlaybackUnits(); units && station)
        units->SetUnitData(station, Common::UnitLocation::HEADER);
    co_return;
}

void SingleRadioPage::Leaving()
{
    // Ends the footer connection, so its visibility changes no longer lay out a page that has been
    // left.
    FollowFooter(false);
    if (auto* vm = viewModel())
        vm->SizeController()->SetPage(nullptr);
}

ViewModel::Playback::ViewUnit* SingleRadioPage::HeaderUnit() const
{
    auto* vm = viewModel();
    if (!vm || !vm->PlaybackController() || !vm->PlaybackController()->States())
        return nullptr;
    return vm->PlaybackController()->States()->HeaderUnit();
}

// A non-null result also guarantees that HeaderUnit and its UnitStatus were non-null at that
// moment; the button handlers dereference them on that basis. The dynamic cast turns a header
// showing something other than a station into null.
SingleRadioPage::Station SingleRadioPage::HeaderStation(const QString& handler) const
{
    const auto* unit = HeaderUnit();
    const auto single = unit ? std::dynamic_pointer_cast<BroadcastRadioSingleStationEntity>(unit->SingleView())
                             : nullptr;
    if (!unit || !unit->UnitStatus() || !single) {
        ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(QStringLiteral("SingleRadioPage : ") + handler
                                                                   + QStringLiteral(" : the header shows no station"),
                                                               QString()));
        return nullptr;
    }
    return single;
}

// In the four recording or waiting states the click stops the recording and returns false, so no
// menu opens. A missing station gives false as well; the remaining states give true.
bool SingleRadioPage::recordButton_Click()
{
    auto* vm = viewModel();
    const Station shown = HeaderStation(QStringLiteral("recordButton_Click"));
    if (!vm || !shown)
        return false;
    switch (HeaderUnit()->UnitStatus()->RecorderStateIndex()) {
    case ShadowRecorderState::RECORDANDCUT_WAIT:
    case ShadowRecorderState::CONTINUERECORDING_WAIT:
    case ShadowRecorderState::RECORDANDCUT:
    case ShadowRecorderState::CONTINUERECORDING: {
        QPointer<SingleRadioPage> self(this);
        // The lambda captures nothing and takes its values as parameters, because those are copied
        // into the coroutine's frame, while captures would die with the temporary lambda at the
        // first suspension.
        Platform::fireAndForget(
            [](QPointer<SingleRadioPage> page, ViewModel::Modules::Recorder::RadioRecorder* recorder,
               Station recorded) -> QCoro::Task<> {
                try {
                    co_await recorder->StopRecordRadio(std::move(recorded));
                } catch (...) {
                    if (page)
                        page->LogCatch(QStringLiteral("recordButton_Click"), std::current_exception());
                }
            }(self, vm->RecorderController()->RadioRecorder(), shown),
            QStringLiteral("SingleRadioPage : recordButton_Click"));
        return false;
    }
    default: return true;
    }
}

// The flag becomes the recorder's cut argument: true from the apart button, false from the
// continue button.
void SingleRadioPage::StartRecord(bool apart)
{
    auto* vm = viewModel();
    const Station shown = HeaderStation(apart ? QStringLiteral("recordApartButton_Click")
                                              : QStringLiteral("recordContinueButton_Click"));
    if (!vm || !shown)
        return;
    QPointer<SingleRadioPage> self(this);
    Platform::fireAndForget(
        [](QPointer<SingleRadioPage> page, ViewModel::Modules::Recorder::RadioRecorder* recorder, Station recorded,
           bool cut) -> QCoro::Task<> {
            try {
                co_await recorder->StartRecordRadio(std::move(recorded), cut);
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("recordButton_Click"), std::current_exception());
            }
        }(self, vm->RecorderController()->RadioRecorder(), shown, apart),
        QStringLiteral("SingleRadioPage : record"));
}

void SingleRadioPage::favButton_Click()
{
    auto* vm = viewModel();
    if (!vm || !HeaderStation(QStringLiteral("favButton_Click")))
        return;
    auto* frame = vm->FrameNavigator()->Frame();
    if (!frame)
        return;
    const auto* unit = HeaderUnit();
    QPointer<SingleRadioPage> self(this);
    // The favourite flag and item id are read now and passed by value, so a later change of the
    // header unit does not alter this request.
    Platform::fireAndForget(
        [](QPointer<SingleRadioPage> page, ViewModel::PageNavigationViewModel* navigation,
           ViewModel::Ports::FrameHost* host, int isFavorite, int itemId) -> QCoro::Task<> {
            try {
                co_await navigation->FavorUnfavorExecute(*host, isFavorite, itemId, true);
            } catch (...) {
                if (page)
                    page->LogCatch(QStringLiteral("favButton_Click"), std::current_exception());
            }
        }(self, vm->NavigationController()->PageNavigation(), frame, unit->IsFavorite(), unit->ItemId()),
        QStringLiteral("SingleRadioPage : favButton_Click"));
}

QCoro::Task<> SingleRadioPage::Search(QString query)
{
    QPointer<SingleRadioPage> self(this);
    // Remembers which arrival started the search, to be compared once the result is in.
    const unsigned arrival = Arrival();
    auto* vm = viewModel();
    auto* radio = dynamic_cast<ViewModel::RadioNavigationViewModel*>(vm->NavigationController()->RadioNavigation());
    if (!radio)
        co_return;
    const auto tuple = co_await radio->SearchOnRadioPage(std::move(query));
    // The pointer is tested first because StillShown is a member call. A result for a destroyed
    // page or an earlier arrival, or an empty one, is dropped without navigating.
    if (!self || !StillShown(arrival) || !tuple)
        co_return;
    // Only a hand-over marks the radio page's first text change as already searched.
    vm->SearchQuery()->SetIsMoovingFromSingle(true);
    NavigateFrame(QStringLiteral("RadioPage"), QVariant::fromValue(*tuple));
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> SingleRadioPage::HomeView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->RadioHomeButtonExecute(QString());
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> SingleRadioPage::BackView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->RadioBackButtonExecute(QString());
}

// The station test goes before the page kind, so an answer holding a single station opens this
// page even when its kind is Radio. An empty string means neither page fits.
QString SingleRadioPage::SinglePageFor(const ViewModel::NavigationTuple& tuple) const
{
    if (!tuple.answer)
        return {};
    if (tuple.answer->IsSingleViewPresent<BroadcastRadioSingleStationEntity>())
        return QStringLiteral("SingleRadioPage");
    return tuple.pageKind == u"Radio" ? QStringLiteral("RadioPage") : QString();
}

} // namespace Corvane::Views
