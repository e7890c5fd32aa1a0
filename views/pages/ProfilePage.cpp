/*
 * Shows the name of the signed-in user and signs the user out. The text is built once when the
 * page has loaded; signing out clears the stored credentials, then starts a new session with
 * whatever the settings return.
 */
#include "views/pages/ProfilePage.h"

#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/device/Localization.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/FireAndForget.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/SplitViewShell.h"

#include <QPointer>

namespace Corvane::Views {

using Common::LocalSettings;

ProfilePage::ProfilePage(QQuickItem* parent) : AccountPageFrame(parent) {}

ProfilePage::~ProfilePage() = default;

void ProfilePage::Arrived()
{
    ActivateEntry(Common::ActivePageName::PROFILE, viewModel()->PaneShell()->SigninItem());
    SetBackButtonVisible(true);
}

void ProfilePage::PageLoaded()
{
    // The name is put in place of the {username} marker, so a translation may have it anywhere in
    // the sentence.
    signedInAs = Common::Localization::GetString(QStringLiteral("profilePage_SignedInAs"))
                     .replace(QStringLiteral("{username}"), LocalSettings::UserName());
    Q_EMIT signedInAsChanged();
}

void ProfilePage::Signout_Click() { Platform::fireAndForget(Signout(), QStringLiteral("ProfilePage : Signout_Click")); }

QCoro::Task<> ProfilePage::Signout()
{
    // Needed for the catch block: the page may be gone when StartCorvane fails, and LogCatch is a
    // member.
    QPointer<ProfilePage> self(this);
    try {
        auto* vm = viewModel();
        if (!vm || !vm->SessionController())
            co_return;
        // Through the settings, so the stored secret goes as well; reading them back gives the
        // anonymous identity.
        LocalSettings::SetUserName(QString());
        // Both values must be cleared before the call below, which reads them back as its
        // arguments.
        LocalSettings::SetUserPassword(QString());
        if (auto* client = Api::Core::CorvaneClient())
            co_await client->StartCorvane(Common::AppStartTrigger::SIGNIN, false, LocalSettings::UserName(),
                                          LocalSettings::UserPassword(), Common::ActivePageName::SIGNIN);
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("Signout_Click"), std::current_exception());
    }
}

} // namespace Corvane::Views
