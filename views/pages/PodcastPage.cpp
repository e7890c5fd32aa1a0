/*
 * Shows the podcast list and keeps the media-type controls in step with the stored setting.
 * Arrival marks the pane entry; the load then fetches the list, or reuses a broadcast answer
 * already at hand, sets the controls from the setting and raises the ready flag that lets their
 * clicks through. A click on another media type stores it first, then refreshes the list and sets
 * the controls again. After a wait, the controls are changed or a page is opened only if this
 * object still exists and the same arrival is still shown.
 */
#include "views/pages/PodcastPage.h"

#include "common/settings/ApplicationSettings.h"
#include "platform/async/FireAndForget.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "views/skin/IconSet.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ActivePageName;

PodcastPage::PodcastPage(QQuickItem* parent) : BrowsePageFrame(parent) {}

PodcastPage::~PodcastPage() = default;

QString PodcastPage::KnownMediaType(const QString& mediaType)
{
    // The match is exact and case-sensitive: "audio" stays "audio", while "Audio", an empty string
    // or an unknown stored value becomes "all".
    if (mediaType == MEDIA_TYPE_AUDIO || mediaType == MEDIA_TYPE_VIDEO)
        return mediaType;
    return MEDIA_TYPE_ALL;
}

QString PodcastPage::MediaTypeIconKey(const QString& mediaType)
{
    // Normalising first lets the last return serve "all" and unknown values alike: "video" gives
    // ic_media_video, "other" gives ic_media_audioAndVideo.
    const QString known = KnownMediaType(mediaType);
    if (known == MEDIA_TYPE_AUDIO)
        return QStringLiteral("ic_media_audio");
    if (known == MEDIA_TYPE_VIDEO)
        return QStringLiteral("ic_media_video");
    return QStringLiteral("ic_media_audioAndVideo");
}

ViewModel::PodcastNavigationViewModel* PodcastPage::Podcast() const
{
    auto* vm = viewModel();
    if (!vm || !vm->NavigationController())
        return nullptr;
    // The cast also yields null when the navigation object is of another type, so callers must
    // test the result even when the view model exists.
    return dynamic_cast<ViewModel::PodcastNavigationViewModel*>(vm->NavigationController()->PodcastNavigation());
}

ViewModel::ListPageNavigation* PodcastPage::BrowseNavigation() const { return Podcast(); }

QString PodcastPage::BreadcrumbBasePath() const
{
    auto* podcast = Podcast();
    return podcast ? podcast->BroadcastPageState()->BasePodcastPath() : QString();
}

void PodcastPage::SetMediaTypeButtonIcon(const QString& value)
{
    mediaTypeButtonIcon = value;
    Q_EMIT MediaTypeButtonIconChanged();
}

void PodcastPage::SetReady(bool ready)
{
    // Signals only a real change, so setting the same state twice does not wake the bindings.
    if (isReadyFoItemSelection == ready)
        return;
    isReadyFoItemSelection = ready;
    Q_EMIT isReadyFoItemSelectionChanged();
}

void PodcastPage::Arrived()
{
    auto* vm = viewModel();
    if (!vm->PaneShell()->PodcastItem()->IsItemActive()) {
        // The clearing has to come first; done afterwards it would take the podcast entry's mark
        // away again.
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->PodcastItem()->SetIsItemActive(true);
    }
    // A page that arrives with a broadcast answer keeps its source, because Load then fetches
    // nothing that could replace it.
    if (!BroadcastAnswer()) {
        if (auto* podcast = Podcast())
            podcast->NullableSource();
    }
}

QCoro::Task<> PodcastPage::Load()
{
    // The pointer turns null if the page is destroyed during the wait, and the arrival number
    // tells this visit from a later one to the same object.
    QPointer<PodcastPage> self(this);
    const unsigned arrival = Arrival();
    auto* vm = viewModel();
    auto* podcast = Podcast();
    if (!vm || !podcast)
        co_return;
    try {
        vm->ActivePage()->SetActivePage(ActivePageName::PODCAST);
        vm->SizeController()->SetPage(this);
        if (!BroadcastAnswer())
            co_await podcast->LoadPodcastPage();
        else
            podcast->ReactivateTemplateSelectors();
        // The null test must stand first: StillShown is a member and may not be called on a
        // destroyed page.
        if (!self || !StillShown(arrival))
            co_return;
        if (auto* playback = vm->PlaybackController())
            playback->ShowHideFooter();
        if (auto* status = vm->NavigationController()->StatusUpdater())
            status->UpdatePageContentFromHistoryList(ActivePageName::PODCAST);
    } catch (...) {
        // A failed list leaves the page usable: home, back, search and the filter still work.
        if (!self)
            co_return;
        LogCatch(QStringLiteral("podcastPage_Loaded"), std::current_exception());
    }
    // Asked again because the catch block falls through to here: a load that failed after the user
    // left must not touch the controls.
    if (!self || !StillShown(arrival))
        co_return;
    LoadPodcastMediaTypeForToolBarButton();
    LoadPodcastMediaTypeForToolCommandBar();
    // Comes last, so that on a first load the control changes above are not taken for clicks. It
    // is reached after a failed load too, which keeps the filter usable.
    SetReady(true);
}

void PodcastPage::Leaving()
{
    // Undoes the SetPage(this) from Load, so the size controller is not left with a page that is
    // no longer shown.
    if (auto* vm = viewModel())
        vm->SizeController()->SetPage(nullptr);
}

// Media type

void PodcastPage::addMediaTypeToggle(QObject* toggle)
{
    // Held through QPointer, so a control the markup destroys later reads as null in the loops
    // below. Entries are not removed, and one added twice is held twice.
    if (toggle)
        mediaTypeToggles.emplace_back(toggle);
}

void PodcastPage::addMediaTypeMenuItem(QObject* menuItem)
{
    if (menuItem)
        mediaTypeMenuItems.emplace_back(menuItem);
}

void PodcastPage::LoadPodcastMediaTypeForToolBarButton()
{
    // Every item is cleared before one is checked, so the earlier choice cannot stay marked beside
    // the new one.
    for (const auto& item : mediaTypeMenuItems) {
        if (item)
            item->setProperty("checked", false);
    }
    // A stored "video" gives the video icon and checks the item tagged "video"; an unknown value
    // shows as "all" in both places.
    const QString shown = KnownMediaType(Common::ApplicationSettings::PodcastMediaType());
    SetMediaTypeButtonIcon(IconSet::packaged().value(MediaTypeIconKey(shown)));
    for (const auto& item : mediaTypeMenuItems) {
        if (item && item->property("tag").toString() == shown) {
            item->setProperty("checked", true);
            break;
        }
    }
}

void PodcastPage::LoadPodcastMediaTypeForToolCommandBar()
{
    // Takes the stored value as it is, with the accepted values and the fallback beside it,
    // whereas the menu normalises the value beforehand.
    CheckStoredToggle(mediaTypeToggles, {MEDIA_TYPE_ALL, MEDIA_TYPE_AUDIO, MEDIA_TYPE_VIDEO},
                      Common::ApplicationSettings::PodcastMediaType(), MEDIA_TYPE_ALL);
}

void PodcastPage::AppBarToggleButtonMediaType_Click(QObject* toggle)
{
    // Null needs its own test below, since an entry whose control was destroyed compares equal to
    // a null pointer and would count as known.
    const bool known = std::find(mediaTypeToggles.begin(), mediaTypeToggles.end(), toggle) != mediaTypeToggles.end();
    if (!isReadyFoItemSelection || !toggle || !known)
        return;
    const QString tag = toggle->property("tag").toString();
    const QString stored = Common::ApplicationSettings::PodcastMediaType();
    if (tag == stored) {
        // The toolkit has already unchecked it: the chosen type stays chosen.
        toggle->setProperty("checked", true);
        return;
    }
    // The stored value differs from the clicked tag here, so the loop cannot uncheck the clicked
    // toggle. With "audio" stored and "video" clicked, the "audio" toggle goes off.
    for (const auto& other : mediaTypeToggles) {
        if (other && other->property("tag").toString() == stored) {
            other->setProperty("checked", false);
            break;
        }
    }
    // Stored before the refresh starts, because the refresh sets the controls from the setting
    // when it ends.
    Common::ApplicationSettings::SetPodcastMediaType(tag);
    Platform::fireAndForget(RefreshForMediaType(QStringLiteral("AppBarToggleButtonMediaType_Click"), Arrival()),
                            QStringLiteral("PodcastPage media type"));
}

QCoro::Task<> PodcastPage::RefreshForMediaType(QString handler, unsigned arrival)
{
    // The arrival was read at the click, before any wait, so an answer that comes after the user
    // has left changes no controls.
    QPointer<PodcastPage> self(this);
    try {
        // A failed refresh is logged and the code goes on, so the controls still end up showing
        // the stored type.
        if (auto* podcast = Podcast())
            co_await podcast->RefreshPodcastPage();
    } catch (...) {
        if (self)
            LogCatch(handler, std::current_exception());
    }
    if (!self || !StillShown(arrival))
        co_return;
    // The page's own reset: the controls' changes start nothing. The toolbar is set as a whole:
    // from a stored value no toggle carried, the fallback "all" would stay checked beside the
    // new one.
    SetReady(false);
    LoadPodcastMediaTypeForToolBarButton();
    LoadPodcastMediaTypeForToolCommandBar();
    // Nothing suspends between the two SetReady calls, so the page cannot be left with its clicks
    // switched off.
    SetReady(true);
}

void PodcastPage::mediaTypeToggleMenuItem_Click(QObject* menuItem)
{
    const bool known
        = std::find(mediaTypeMenuItems.begin(), mediaTypeMenuItems.end(), menuItem) != mediaTypeMenuItems.end();
    if (!isReadyFoItemSelection || !menuItem || !known)
        return;
    const QVariant tag = menuItem->property("tag");
    // A missing or non-string tag counts as "all", and a string is normalised, so the menu can
    // store only the three known values. Choosing the current type again still refreshes the list.
    const QString value
        = tag.typeId() == QMetaType::QString ? KnownMediaType(tag.toString()) : MEDIA_TYPE_ALL;
    SetMediaTypeButtonIcon(IconSet::packaged().value(MediaTypeIconKey(value)));
    Common::ApplicationSettings::SetPodcastMediaType(value);
    Platform::fireAndForget(RefreshForMediaType(QStringLiteral("mediaTypeToggleMenuItem_Click"), Arrival()),
                            QStringLiteral("PodcastPage media type menu"));
}

void PodcastPage::mediaTypeButton_Click(QObject* button)
{
    if (!button)
        return;
    // The search goes through all descendants of the button; without a menu of that name the click
    // does nothing.
    if (auto* menu = button->findChild<QObject*>(QStringLiteral("mediaTypeMenu")))
        QMetaObject::invokeMethod(menu, "open");
}

void PodcastPage::AppBarToggleButton_Click(QObject* toggle)
{
    if (isReadyFoItemSelection)
        BrowsePageFrame::AppBarToggleButton_Click(toggle);
}

void PodcastPage::AppBarButtonLanguageLimitation_Click()
{
    if (auto* vm = viewModel())
        NavigateFrame(QStringLiteral("SettingsPage"), QVariant::fromValue(ViewModel::NavigationTuple{vm, nullptr, {}}));
}

// Browse values

QCoro::Task<> PodcastPage::Search(QString query)
{
    if (auto* podcast = Podcast())
        co_await podcast->SearchOnPodcastPage(std::move(query));
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> PodcastPage::HomeView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->PodcastHomeButtonExecute(QString());
}

QCoro::Task<std::optional<ViewModel::NavigationTuple>> PodcastPage::BackView()
{
    co_return co_await viewModel()->NavigationController()->PageNavigation()->PodcastBackButtonExecute(QString());
}

QString PodcastPage::SinglePageFor(const ViewModel::NavigationTuple& tuple) const
{
    // An empty name means the answer holds no single podcast. The answer is tested first because
    // the tuple may carry none.
    return tuple.answer
            && tuple.answer->IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()
        ? QStringLiteral("EpisodePage")
        : QString();
}

void PodcastPage::ClearSearchQuery()
{
    if (auto* vm = viewModel())
        vm->SearchQuery()->ClearPodcastSearchQuery();
}

QCoro::Task<> PodcastPage::OpenItem(Item item)
{
    QPointer<PodcastPage> self(this);
    const unsigned arrival = Arrival();
    auto* podcast = Podcast();
    if (!podcast)
        co_return;
    const auto tuple = co_await podcast->PodcastItemNavigation(std::move(item), QStringLiteral("podcast"));
    // A page left (or gone) while the server answered is not touched.
    if (!self || !StillShown(arrival))
        co_return;
    OpenNavigation(tuple);
}

void PodcastPage::PlayItem(const Item& item)
{
    // Items of other types are ignored, so the command only ever receives podcast list items from
    // here.
    if (!std::dynamic_pointer_cast<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(item))
        return;
    auto* command = viewModel()->CommandsController()->PlaybackPodcastItemCommand();
    const QVariant parameter = QVariant::fromValue(item);
    if (command && command->CanExecute(parameter))
        command->Execute(parameter);
}

} // namespace Corvane::Views
