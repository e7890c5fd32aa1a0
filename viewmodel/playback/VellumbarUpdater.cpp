/*
 * SetCovers numbers each request, filters the two addresses into an ordered list and starts
 * ApplyCovers, a coroutine that shows the first candidate it can get and otherwise the default.
 * Both share the generation counter: a coroutine resumed after a fetch compares its own number
 * with it and, when a newer call has come, leaves without touching the state or emitting
 * coversApplied.
 */
#include "viewmodel/playback/VellumbarUpdater.h"

#include "common/images/ImageHelper.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "platform/package/PackageFiles.h"
#include "platform/storage/AppFolders.h"
#include "viewmodel/ActivePageModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace Corvane::ViewModel::Playback {

namespace {

const QString kTessaro = QStringLiteral("Tessaro");
const QString kDefaultCover = QStringLiteral("ms-appx:///Images/defaultcover_black.png");
const QString kDefaultLogo = QStringLiteral("ms-appx:///Images/ic_radio.png");

bool isWebAddress(const QString& address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

VellumbarUpdater::VellumbarUpdater(ActivePageModel& activePage, VellumbarBackgrounds backgrounds)
    : VellumbarUpdater(activePage, std::move(backgrounds), Platform::AppFolders::localFolder())
{
}

VellumbarUpdater::VellumbarUpdater(ActivePageModel& activePage, VellumbarBackgrounds backgrounds,
                                   QString cacheFolder)
    : activePage(activePage), cacheFolder(std::move(cacheFolder)),
      vellumbarComponentState(std::make_unique<VellumbarState>())
{
    vellumbarComponentState->SetImageSourceForDesktop(std::move(backgrounds.desktop));
    vellumbarComponentState->SetImageSourceForPhoneDashboard(std::move(backgrounds.phoneDashboard));
    vellumbarComponentState->SetImageSourceForPhoneOther(std::move(backgrounds.phoneOther));
    TurnOnOffVellumbarComponent();
}

void VellumbarUpdater::TurnOnOffVellumbarComponent()
{
    // Only the flag changes here; the picture on show stays until the next SetCovers.
    isVellumbarActive = Common::LocalSettings::AppThemeStyle() == kTessaro;
}

QString VellumbarUpdater::ShowableAddress(const QString& address)
{
    if (address.isEmpty() || address == kDefaultCover || address == kDefaultLogo)
        return {};
    if (const QUrl packaged = Platform::PackageFiles::resourceUrl(address); !packaged.isEmpty())
        return packaged.toString();
    return isWebAddress(address) ? address : QString();
}

QString VellumbarUpdater::CacheFileName(const QString& address)
{
    // The hash keeps characters unfit for a file name out of it and gives a fixed length: 10
    // characters of prefix and 40 hex digits, the same for the same address.
    const QByteArray hash = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("vellumbar_") + QString::fromLatin1(hash);
}

void VellumbarUpdater::SetCovers(const QString& cover, const QString& logo)
{
    // Counted before the theme check, so that a switch to the default picture also makes a fetch
    // still running give up.
    const quint64 current = ++generation;
    if (!isVellumbarActive) {
        SetDefaultCovers();
        Q_EMIT coversApplied();
        return;
    }
    QStringList candidates;
    for (const QString& address : {cover, logo}) {
        if (QString showable = ShowableAddress(address); !showable.isEmpty())
            candidates.append(std::move(showable));
    }
    Platform::fireAndForget(ApplyCovers(std::move(candidates), current), QStringLiteral("backdrop cover"));
}

// The list is taken by value because the coroutine can outlive the caller's variables once it
// suspends.
QCoro::Task<> VellumbarUpdater::ApplyCovers(QStringList candidates, quint64 requested)
{
    // The updater may be destroyed during the await; this pointer then turns null and has to be
    // tested before any member is read.
    QPointer<VellumbarUpdater> self(this);
    for (const QString& address : candidates) {
        // A candidate that is no web address is a packaged resource ShowableAddress has already
        // resolved, so it needs neither file nor wait.
        if (!isWebAddress(address)) {
            ShowCover(address);
            Q_EMIT coversApplied();
            co_return;
        }
        const QString name = CacheFileName(address);
        const QString path = QDir(QDir(cacheFolder).filePath(Common::ImageHelper::FolderName)).filePath(name);
        // An existing file skips the fetch, and with it the await and the check for a newer call.
        bool cached = QFileInfo::exists(path);
        if (!cached) {
            cached = co_await Common::ImageHelper::SaveUrlImageToLocalFolder(cacheFolder, name, address);
            if (!self || requested != generation)
                co_return;
        }
        if (cached) {
            ShowCover(QUrl::fromLocalFile(path).toString());
            Q_EMIT coversApplied();
            co_return;
        }
    }
    // Reached with an empty list too, as when both addresses were placeholders.
    SetDefaultCovers();
    Q_EMIT coversApplied();
}

void VellumbarUpdater::ShowCover(const QString& address)
{
    vellumbarComponentState->SetBackgroundLogo(address);
    vellumbarComponentState->SetOpacityOption(COVER_OPACITY);
}

void VellumbarUpdater::SetDefaultCovers()
{
    auto& state = *vellumbarComponentState;
    if (Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE) {
        state.SetBackgroundLogo(activePage.ActivePage() == Common::ActivePageName::DASHBOARD
                                    ? state.ImageSourceForPhoneDashboard()
                                    : state.ImageSourceForPhoneOther());
    } else {
        state.SetBackgroundLogo(state.ImageSourceForDesktop());
    }
    state.SetOpacityOption(DEFAULT_OPACITY);
}

} // namespace Corvane::ViewModel::Playback
