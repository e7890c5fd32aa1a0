/*
 * Turns typed credentials, or a credential obtained through Facebook, into a session start that
 * asks for the profile page. Each click handler only launches its coroutine, which catches and
 * logs exceptions itself. Because the page may be destroyed during a wait, the coroutines hold it
 * by QPointer and test that before using it again.
 */
#include "views/pages/SigninPage.h"

#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/device/Localization.h"
#include "platform/async/FireAndForget.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QPointer>

namespace Corvane::Views {

using Common::Localization;

SigninPage::SigninPage(QQuickItem* parent) : AccountPageFrame(parent) {}

SigninPage::~SigninPage() = default;

void SigninPage::Arrived()
{
    ActivateEntry(Common::ActivePageName::SIGNIN, viewModel()->PaneShell()->SigninItem());
    SetBackButtonVisible(true);
}

// Both inputs are checked separately, so two empty fields show two errors. The signal is emitted
// on success too, which removes the errors of the attempt before.
bool SigninPage::ValidateInput(const QString& username, const QString& password)
{
    usernameError.clear();
    passwordError.clear();
    if (username.isEmpty())
        usernameError = Localization::GetString(QStringLiteral("error_usernameRequired"));
    if (password.isEmpty())
        passwordError = Localization::GetString(QStringLiteral("error_passwordRequired"));
    Q_EMIT errorsChanged();
    return !username.isEmpty() && !password.isEmpty();
}

void SigninPage::Signin_Click(const QString& username, const QString& password)
{
    Platform::fireAndForget(Signin(username, password), QStringLiteral("SigninPage : Signin_Click"));
}

// The strings are taken by value so that they live in the coroutine's frame until the session
// start ends; references from the click could be gone by then.
QCoro::Task<> SigninPage::Signin(QString username, QString password)
{
    QPointer<SigninPage> self(this);
    try {
        if (!ValidateInput(username, password))
            co_return;
        if (auto* client = Api::Core::CorvaneClient())
            co_await client->StartCorvane(Common::AppStartTrigger::SIGNIN, true, username, password,
                                          Common::ActivePageName::PROFILE);
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("Signin_Click"), std::current_exception());
    }
}

void SigninPage::FacebookSignin_Click()
{
    Platform::fireAndForget(FacebookSignin(), QStringLiteral("SigninPage : FacebookSignin_Click"));
}

QCoro::Task<> SigninPage::FacebookSignin()
{
    QPointer<SigninPage> self(this);
    try {
        auto* vm = viewModel();
        if (!vm || !vm->SessionController())
            co_return;
        const auto credential = co_await vm->SessionController()->GetFacebookCredential();
        // Without a credential, or once the page is gone, no session is started and no error text
        // is set.
        if (!self || !credential)
            co_return;
        if (auto* client = Api::Core::CorvaneClient())
            co_await client->StartCorvane(Common::AppStartTrigger::SIGNIN, true, credential->username,
                                          credential->password, Common::ActivePageName::PROFILE);
    } catch (...) {
        if (self)
            LogCatch(QStringLiteral("FacebookSignin_Click"), std::current_exception());
    }
}

void SigninPage::Register_Click()
{
    // The parameter is the view model as a plain QObject pointer, not a RegisterForm, so the
    // registration page restores no form from it.
    if (auto* vm = viewModel())
        NavigateFrame(QStringLiteral("RegisterPage"), QVariant::fromValue(static_cast<QObject*>(vm)));
}

} // namespace Corvane::Views
