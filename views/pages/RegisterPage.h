#pragma once

#include "types/Session/CaptchaDataModel.h"
#include "views/pages/AccountPageFrame.h"
#include "views/pages/RegisterForm.h"

#include <memory>

namespace Corvane::Views {

// A new account: user name, e-mail, the password twice, the server's captcha and the terms.
// The form is checked here (every field shows its own first error at once), sent through the
// session module, and the server's error numbers are shown next to their fields; a new account
// signs in by a session start that opens the profile page.
//
// The form lives in the page's properties, which the markup's inputs write; it travels to the
// terms page and back as a RegisterForm and is taken on every arrival that brings one. Only one
// request (captcha or registration) runs at a time: while `busy`, submit and reload do nothing.
// The passwords go to the session module only; nothing here logs them.
class RegisterPage : public AccountPageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(RegisterPageBase)
    Q_PROPERTY(QString username MEMBER username NOTIFY formChanged)
    Q_PROPERTY(QString email MEMBER email NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER password NOTIFY formChanged)
    Q_PROPERTY(QString passwordRepeat MEMBER passwordRepeat NOTIFY formChanged)
    Q_PROPERTY(QString captchaSolution MEMBER captchaSolution NOTIFY formChanged)
    Q_PROPERTY(bool tosAccepted MEMBER tosAccepted NOTIFY formChanged)
    Q_PROPERTY(QString usernameError READ UsernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ EmailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ PasswordError NOTIFY errorsChanged)
    Q_PROPERTY(QString captchaError READ CaptchaError NOTIFY errorsChanged)
    Q_PROPERTY(QString tosError READ TosError NOTIFY errorsChanged)
    // "image://remote/<address>" of the captcha shown, or empty.
    Q_PROPERTY(QString captchaSource READ CaptchaSource NOTIFY captchaChanged)
    Q_PROPERTY(bool busy READ Busy NOTIFY busyChanged)

public:
    static constexpr int CAPTCHA_ATTEMPTS = 3;
    static constexpr int CAPTCHA_RETRY_MS = 200;

    explicit RegisterPage(QQuickItem* parent = nullptr);
    ~RegisterPage() override;

    QString UsernameError() const { return usernameError; }
    QString EmailError() const { return emailError; }
    QString PasswordError() const { return passwordError; }
    QString CaptchaError() const { return captchaError; }
    QString TosError() const { return tosError; }
    QString CaptchaSource() const { return captchaSource; }
    bool Busy() const { return busy; }
    const std::shared_ptr<Types::Session::CaptchaDataModel>& Captcha() const { return captcha; }

    Q_INVOKABLE void Submit_Click();
    Q_INVOKABLE void ReloadCaptcha_Click();
    Q_INVOKABLE void TOS_Click();
    Q_INVOKABLE void Cancel_Click();

    // The handlers' work, for those who wait on its end.
    QCoro::Task<> Submit();
    QCoro::Task<> GetNewCaptcha();

    // One pattern check each, ignoring case; the user name may hold no line feed anywhere.
    static bool ValidateUsername(const QString& username);
    static bool ValidateEmail(const QString& email);

Q_SIGNALS:
    void formChanged();
    void errorsChanged();
    void captchaChanged();
    void busyChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("RegisterPage"); }
    ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter) override;
    void Arrived() override;
    void PageLoaded() override;

private:
    void SetCaptcha(const std::shared_ptr<Types::Session::CaptchaDataModel>& value);
    RegisterForm GetInputAsModel() const;
    void SetInputFromModel(const ViewModel::Playback::RegisterPageInputModel& model);
    bool ValidateInput(const ViewModel::Playback::RegisterPageInputModel& model);
    void UpdateErrorLabels(qint32 errorno);
    void ShowError(QString& field, const char* key);
    void ClearErrors();
    void SetBusy(bool value);

    QString username;
    QString email;
    QString password;
    QString passwordRepeat;
    QString captchaSolution;
    bool tosAccepted = false;
    QString usernameError;
    QString emailError;
    QString passwordError;
    QString captchaError;
    QString tosError;
    std::shared_ptr<Types::Session::CaptchaDataModel> captcha;
    QString captchaSource;
    bool busy = false;
    // The form the arrival brought, until the arrival has put it into the page.
    RegisterForm arrivingForm;
};

} // namespace Corvane::Views
