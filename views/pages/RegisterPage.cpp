/*
 * Takes a registration from typed input to a signed-in session. An arrival either restores the
 * form brought back from the terms page or fetches a captcha if none is held. Submit copies the
 * inputs into one model, checks it, sends it with the captcha's challenge and, on success, starts
 * a session with the same name and password. The two coroutines share `busy`, and after a wait
 * they test a QPointer before touching the page again, since it can be destroyed meanwhile.
 */
#include "views/pages/RegisterPage.h"

#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/device/Localization.h"
#include "platform/async/DelayAwaitable.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/DiagnosticLog.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "views/images/RemoteImageStore.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <chrono>

namespace Corvane::Views {

using Common::Localization;
using ViewModel::Playback::RegisterPageInputModel;

namespace {

// The errorno of a successful registration. UpdateErrorLabels has no case for it and so leaves the
// labels alone.
constexpr qint32 kRegistered = 0;

// A line feed anywhere is refused: the pattern is anchored on the whole text.
const QRegularExpression kUsernamePattern(QRegularExpression::anchoredPattern(QStringLiteral("[^,\\n\\\\/:]+")),
                                          QRegularExpression::CaseInsensitiveOption);
const QRegularExpression
    kEmailPattern(QStringLiteral("^[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                                 "@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$"),
                  QRegularExpression::CaseInsensitiveOption);

} // namespace

RegisterPage::RegisterPage(QQuickItem* parent) : AccountPageFrame(parent) {}

RegisterPage::~RegisterPage() = default;

bool RegisterPage::ValidateUsername(const QString& value) { return kUsernamePattern.match(value).hasMatch(); }

bool RegisterPage::ValidateEmail(const QString& value) { return kEmailPattern.match(value).hasMatch(); }

// Besides answering the view model, this keeps the form for Arrived. An arrival without a form
// sets arrivingForm to null, and the frame then reads the parameter itself.
ViewModel::CorvaneViewModel* RegisterPage::ViewModelOf(const QVariant& parameter)
{
    arrivingForm = registerFormOf(parameter);
    if (arrivingForm)
        return arrivingForm->CoreViewModel;
    return AccountPageFrame::ViewModelOf(parameter);
}

void RegisterPage::Arrived()
{
    ActivateEntry(Common::ActivePageName::REGISTER, viewModel()->PaneShell()->SigninItem());
    SetBackButtonVisible(true);
    // The exchange clears the member while taking the form, so a form is restored once and the
    // page does not hold on to it afterwards.
    if (const RegisterForm form = std::exchange(arrivingForm, nullptr)) {
        // Back from the terms: the form comes back whole, captcha included.
        SetInputFromModel(*form);
        SetCaptcha(form->Captcha);
    } else if (!captcha) {
        // Fetched only when no captcha is held, so coming back to a page that still has one keeps
        // it.
        Platform::fireAndForget(GetNewCaptcha(), QStringLiteral("RegisterPage : GetNewCaptcha"));
    }
}

void RegisterPage::PageLoaded() { viewModel()->ActivePage()->SetActivePage(Common::ActivePageName::REGISTER); }

void RegisterPage::SetBusy(bool value)
{
    if (busy == value)
        return;
    busy = value;
    Q_EMIT busyChanged();
}

// The data is kept even when no picture can be shown from it: captchaSource is then empty, but
// Submit can still read the challenge.
void RegisterPage::SetCaptcha(const std::shared_ptr<Types::Session::CaptchaDataModel>& value)
{
    captcha = value;
    QString source;
    if (captcha && !captcha->captcha_url.isEmpty()) {
        // Only an http(s) address reaches the image provider.
        if (const auto address = RemoteImageStore::addressOf(captcha->captcha_url))
            source = QStringLiteral("image://remote/") + address->toString(QUrl::FullyEncoded);
        else
            Platform::diagnosticLog(QStringLiteral("RegisterPage : the captcha address is not http(s)"));
    }
    captchaSource = source;
    Q_EMIT captchaChanged();
}

QCoro::Task<> RegisterPage::GetNewCaptcha()
{
    // A caller must not have set `busy` itself, or this returns at once without fetching.
    if (busy)
        co_return;
    QPointer<RegisterPage> self(this);
    SetBusy(true);
    // With three attempts and 200 ms after the first and second, the pauses add up to 400 ms at
    // most. An exception, a missing session module, a null answer and an answer without an address
    // each count as a failed attempt.
    for (int attempt = 1; attempt <= CAPTCHA_ATTEMPTS; ++attempt) {
        std::shared_ptr<Types::Session::CaptchaDataModel> answer;
        try {
            auto* vm = viewModel();
            if (vm && vm->SessionController())
                answer = co_await vm->SessionController()->ReloadCaptcha();
        } catch (...) {
            if (self)
                LogCatch(QStringLiteral("GetNewCaptcha"), std::current_exception());
        }
        if (!self)
            co_return;
        if (answer && !answer->captcha_url.isEmpty()) {
            SetCaptcha(answer);
            break;
        }
        if (attempt < CAPTCHA_ATTEMPTS) {
            co_await Platform::delay(std::chrono::milliseconds(CAPTCHA_RETRY_MS));
            if (!self)
                co_return;
        }
    }
    // Reached after a success and after the last failure alike. If no attempt succeeded, the
    // captcha held before is still in place.
    SetBusy(false);
}

void RegisterPage::ReloadCaptcha_Click()
{
    Platform::fireAndForget(GetNewCaptcha(), QStringLiteral("RegisterPage : ReloadCaptcha_Click"));
}

// A snapshot of the inputs: what is typed later does not reach a form already handed to a request
// or to the terms page.
RegisterForm RegisterPage::GetInputAsModel() const
{
    return std::make_shared<RegisterPageInputModel>(username, email, password, passwordRepeat, captcha, captchaSolution,
                                                    tosAccepted, viewModel());
}

// Leaves the captcha to SetCaptcha, which also has to rebuild the picture's address. The one
// signal comes after all the fields are set, so a binding never reads a half-restored form.
void RegisterPage::SetInputFromModel(const RegisterPageInputModel& model)
{
    username = model.Username;
    email = model.Email;
    password = model.Password;
    passwordRepeat = model.PasswordRepeat;
    captchaSolution = model.Captcha_solution;
    tosAccepted = model.TOSAccepted;
    Q_EMIT formChanged();
}

// Only writes the text; the caller emits errorsChanged once its fields are set.
void RegisterPage::ShowError(QString& field, const char* key) { field = Localization::GetString(QLatin1String(key)); }

void RegisterPage::ClearErrors()
{
    usernameError.clear();
    emailError.clear();
    passwordError.clear();
    captchaError.clear();
    tosError.clear();
}

bool RegisterPage::ValidateInput(const RegisterPageInputModel& model)
{
    // Clears what the last check or the server left, so a corrected field loses its error.
    ClearErrors();
    bool valid = true;
    auto fail = [&valid, this](QString& field, const char* key) {
        ShowError(field, key);
        valid = false;
    };
    if (!tosAccepted)
        fail(tosError, "error_tosNotAccepted");

    // The order decides which text shows: "abc" with "abd" reports the mismatch, "abc" twice the
    // length. The length counts UTF-16 units, as QString::size does.
    if (model.Password.isEmpty())
        fail(passwordError, "error_passwordRequired");
    else if (model.Password != model.PasswordRepeat)
        fail(passwordError, "error_passwordMismatch");
    else if (model.Password.size() < 8)
        fail(passwordError, "error_passwordTooShort");
    else if (model.Password == model.Username)
        fail(passwordError, "error_usernameAndPasswordMatch");

    if (model.Username.isEmpty())
        fail(usernameError, "error_usernameRequired");
    else if (!ValidateUsername(model.Username))
        fail(usernameError, "error_invalidUsername");

    if (model.Email.isEmpty())
        fail(emailError, "error_emailRequired");
    else if (!ValidateEmail(model.Email))
        fail(emailError, "error_emailInvalid");

    if (model.Captcha_solution.isEmpty())
        fail(captchaError, "error_captchaSolutionRequired");
    // Emitted on success too, or the errors cleared above would stay on the screen.
    Q_EMIT errorsChanged();
    return valid;
}

// Adds to labels that ValidateInput has just cleared. The captcha label also takes the internal
// error, 13. A number outside 10 to 20 changes nothing and emits nothing.
void RegisterPage::UpdateErrorLabels(qint32 errorno)
{
    switch (errorno) {
    case 10: ShowError(usernameError, "error_usernameRequired"); break;
    case 11: ShowError(passwordError, "error_passwordRequired"); break;
    case 12: ShowError(emailError, "error_emailRequired"); break;
    case 13: ShowError(captchaError, "error_internalerror"); break;
    case 14: ShowError(captchaError, "error_captchaSolutionRequired"); break;
    case 15: ShowError(usernameError, "error_usernameExists"); break;
    case 16: ShowError(usernameError, "error_invalidUsername"); break;
    case 17: ShowError(passwordError, "error_passwordTooWeak"); break;
    case 18: ShowError(emailError, "error_emailInvalid"); break;
    case 19: ShowError(emailError, "error_emailExists"); break;
    case 20: ShowError(captchaError, "error_captchaSolutionWrong"); break;
    default: return;
    }
    Q_EMIT errorsChanged();
}

void RegisterPage::Submit_Click() { Platform::fireAndForget(Submit(), QStringLiteral("RegisterPage : Submit_Click")); }

QCoro::Task<> RegisterPage::Submit()
{
    if (busy)
        co_return;
    QPointer<RegisterPage> self(this);
    // The request and the sign-in after it both read this copy, so typing during the wait cannot
    // make them differ.
    const RegisterForm form = GetInputAsModel();
    if (!ValidateInput(*form))
        co_return;
    if (!form->Captcha || form->Captcha->captcha_challenge.isEmpty()) {
        // Nothing to answer yet: the request would carry no challenge.
        co_await GetNewCaptcha();
        // The new picture has to be solved before the next submit. `busy` is not set up to here,
        // since GetNewCaptcha would refuse to run.
        co_return;
    }
    auto* vm = viewModel();
    if (!vm || !vm->SessionController())
        co_return;
    SetBusy(true);
    try {
        const auto answer = co_await vm->SessionController()->RegisterNewAccount(
            form->Username, form->Email, form->Password, form->Captcha->captcha_challenge, form->Captcha_solution);
        if (!self)
            co_return;
        if (!answer) {
            ShowError(captchaError, "error_internalerror");
            Q_EMIT errorsChanged();
            Platform::diagnosticLog(QStringLiteral("RegisterPage : the registration answer is unreadable"));
        } else {
            UpdateErrorLabels(answer->errorno);
            // Signs in with the name and password just registered; `busy` stays set until the
            // session start has ended.
            if (answer->errorno == kRegistered) {
                if (auto* client = Api::Core::CorvaneClient())
                    co_await client->StartCorvane(Common::AppStartTrigger::SIGNIN, true, form->Username, form->Password,
                                                  Common::ActivePageName::PROFILE);
            }
        }
    } catch (...) {
        // A failed request and a failed session start both end here, with the same text at the
        // captcha field.
        if (self) {
            LogCatch(QStringLiteral("Submit_Click"), std::current_exception());
            ShowError(captchaError, "error_internalerror");
            Q_EMIT errorsChanged();
        }
    }
    if (self)
        SetBusy(false);
}

// The whole form goes along, passwords and captcha included, so that Arrived can restore it on the
// way back.
void RegisterPage::TOS_Click() { NavigateFrame(QStringLiteral("TOSPage"), QVariant::fromValue(GetInputAsModel())); }

void RegisterPage::Cancel_Click() { NavigateFrame(QStringLiteral("SigninPage"), Tuple()); }

} // namespace Corvane::Views
