/*
 * Shows the stored settings and writes each change back at once. The folder paths are read from
 * the settings on each call, so a change only has to emit pathsChanged, while the filter, theme
 * and layout values are copies that a refresh or a load renews. Load and the radio button handlers
 * work together through `loading`: while it is set, a button being checked counts as display, not
 * as a choice.
 */
#include "views/pages/SettingsPage.h"

#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/CommonConstants.h"
#include "common/device/Localization.h"
#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/ports/FrameHost.h"

#include <QPointer>

namespace Corvane::Views {

using Common::ApplicationSettings;
using Common::CommonConstants;
using Common::FolderWorker;

namespace {

// The values must match the markup's strings exactly. They also begin the handler names in the
// log, as in "LocationPodcastsReset_Click".
const QString kTracks = QStringLiteral("LocationRecordedTracks");
const QString kContinuous = QStringLiteral("LocationContinuousRecordings");
const QString kPodcasts = QStringLiteral("LocationPodcasts");

} // namespace

// Load does not read the filter, so its first values are taken here.
SettingsPage::SettingsPage(QQuickItem* parent) : BrowsePageFrame(parent) { RefreshFilterShortRecordings(); }

SettingsPage::~SettingsPage() = default;

QString SettingsPage::LocationRecordedTracks() const { return ApplicationSettings::LocationRecordedTracks(); }
QString SettingsPage::LocationContinuousRecordings() const
{
    return ApplicationSettings::LocationContinuousRecordings();
}
QString SettingsPage::LocationPodcasts() const { return ApplicationSettings::LocationPodcasts(); }

QString SettingsPage::VersionText() const { return u' ' + Api::Core::CorvaneVersion(); }

void SettingsPage::Arrived()
{
    auto* vm = viewModel();
    vm->ActivePage()->SetActivePage(Common::ActivePageName::SETTING);
    if (!vm->PaneShell()->SettingsItem()->IsItemActive()) {
        vm->PaneShell()->DeactivateAll();
        vm->PaneShell()->SettingsItem()->SetIsItemActive(true);
    }
}

QCoro::Task<> SettingsPage::Load()
{
    // The buttons the load checks store nothing: a stored "SmallTiles" or "LargeTiles" is
    // kept, and the theme shows no restart notice.
    loading = true;
    const QString layout = ApplicationSettings::LayoutStyle();
    if (layout == u"SmallTiles" || layout == u"LargeTiles")
        checkedLayout.clear();
    else if (layout == u"SpacedTiles")
        checkedLayout = layout;
    else
        checkedLayout = QStringLiteral("List");
    const QString theme = Common::LocalSettings::AppThemeStyle();
    if (theme == CommonConstants::THEME_STYLE_LIGHT || theme == CommonConstants::THEME_STYLE_DARK)
        checkedTheme = theme;
    else
        checkedTheme = CommonConstants::THEME_STYLE_TESSARO;
    // The first signal lets the markup check its buttons while `loading` is still true, so the
    // handlers this triggers return early. The second only announces that `loading` has ended;
    // clearing the flag before the first would store the checked values as if they had been
    // chosen.
    Q_EMIT buttonsLoaded();
    loading = false;
    Q_EMIT buttonsLoaded();
    if (auto* vm = viewModel(); vm && vm->PlaybackController())
        vm->PlaybackController()->ShowHideFooter();
    // A restart notice from an earlier choice is not carried into a new load.
    modeText.clear();
    Q_EMIT modeTextChanged();
    co_return;
}

void SettingsPage::RefreshFilterShortRecordings()
{
    minimumLength = ApplicationSettings::MinimumLengthOfRecordedSong();
    filterInUse = ApplicationSettings::UseMinimumLengthOfRecordedSong() == u"1";
    Q_EMIT filterChanged();
}

// " 12 " stores "12" and returns true; "abc", an empty box or a number too large for an int stores
// "0" and returns false. No signal is emitted, so minimumLength keeps its old value until the next
// refresh.
bool SettingsPage::filterShortRecordingsLength_KeyUp(const QString& text)
{
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok, 10);
    ApplicationSettings::SetMinimumLengthOfRecordedSong(QString::number(ok ? seconds : 0));
    return ok;
}

void SettingsPage::filtershortRecordings_Toggled(bool on)
{
    // The recorder keeps every song while this is "0".
    ApplicationSettings::SetUseMinimumLengthOfRecordedSong(on ? QStringLiteral("1") : QStringLiteral("0"));
    // Reads both values back from the settings, which also brings in a length stored by key
    // releases since the last refresh.
    RefreshFilterShortRecordings();
}

// Checking the theme already stored does nothing, so the restart notice appears only when the
// stored value changes.
void SettingsPage::modeRadioButton_Checked(const QString& theme)
{
    if (loading || Common::LocalSettings::AppThemeStyle() == theme)
        return;
    Common::LocalSettings::SetAppThemeStyle(theme);
    modeText = Common::Localization::GetString(QStringLiteral("settingsPage_restartToSeeChanges"));
    Q_EMIT modeTextChanged();
}

void SettingsPage::layoutRadioButton_Checked(const QString& tag)
{
    // Without this, the load's "List" for an unknown stored layout would overwrite that layout.
    if (loading)
        return;
    ApplicationSettings::SetLayoutStyle(tag);
}

void SettingsPage::Debug_Click()
{
    // Taps one and two only count; the third resets the count and goes on. There is no time limit
    // between taps, as the count lives as long as the page.
    if (++debugClickCount < DEBUG_TAPS)
        return;
    debugClickCount = 0;
    auto* vm = viewModel();
    if (!vm)
        return;
    if (auto* frame = vm->FrameNavigator()->Frame())
        frame->Navigate(QStringLiteral("DebugPage"),
                        QVariant::fromValue(ViewModel::NavigationTuple{vm, nullptr, QStringLiteral("")}));
}

void SettingsPage::LocationChange_Picked(const QString& location, const QUrl& folder)
{
    // A cancelled dialog gives an empty URL, which is not a local file, so the folder stays as it
    // was.
    if (!folder.isLocalFile())
        return;
    const QString path = folder.toLocalFile();
    try {
        if (location == kTracks)
            FolderWorker::SetTrackFolder(path);
        else if (location == kContinuous)
            FolderWorker::SetContinuousFolder(path);
        else if (location == kPodcasts)
            FolderWorker::SetPodcastFolder(path);
    } catch (...) {
        LogCatch(location + QStringLiteral("Change_Click"), std::current_exception());
    }
    // Emitted after a failure as well, so the markup reads again the path that is really stored.
    Q_EMIT pathsChanged();
}

void SettingsPage::LocationReset_Click(const QString& location)
{
    Platform::fireAndForget(ResetFolder(location),
                            QStringLiteral("SettingsPage : ") + location + QStringLiteral("Reset_Click"));
}

QCoro::Task<> SettingsPage::ResetFolder(QString location)
{
    QPointer<SettingsPage> self(this);
    bool done = false;
    if (location == kTracks)
        done = FolderWorker::ResetTrackFolder();
    else if (location == kContinuous)
        done = FolderWorker::ResetContinuousFolder();
    else if (location == kPodcasts)
        done = FolderWorker::ResetPodcastFolder();
    else
        co_return;
    // A successful reset refreshes the paths; a failed one makes the client report the library
    // error. An unknown location has already returned without either.
    if (done) {
        Q_EMIT pathsChanged();
        co_return;
    }
    if (auto* client = Api::Core::CorvaneClient())
        co_await client->ShowWindowsLibraryError();
}

} // namespace Corvane::Views
