#pragma once

#include "views/pages/AccountPageFrame.h"

namespace Corvane::Views {

// Sign-in with a user name and a password, or with Facebook, and the way to the registration
// page. The page only checks that both inputs are there (nothing is trimmed); the sign-in is a
// session start that opens the profile page, or tells that the credentials are wrong. The
// password goes to the session start only; nothing here keeps or logs it.
class SigninPage : public AccountPageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(SigninPageBase)
    Q_PROPERTY(QString usernameError READ UsernameError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ PasswordError NOTIFY errorsChanged)

public:
    explicit SigninPage(QQuickItem* parent = nullptr);
    ~SigninPage() override;

    QString UsernameError() const { return usernameError; }
    QString PasswordError() const { return passwordError; }

    // The markup hands in what is typed.
    Q_INVOKABLE void Signin_Click(const QString& username, const QString& password);
    Q_INVOKABLE void FacebookSignin_Click();
    Q_INVOKABLE void Register_Click();

    // Both handlers' work, for those who wait on its end.
    QCoro::Task<> Signin(QString username, QString password);
    QCoro::Task<> FacebookSignin();

Q_SIGNALS:
    void errorsChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("SigninPage"); }
    void Arrived() override;

private:
    bool ValidateInput(const QString& username, const QString& password);

    QString usernameError;
    QString passwordError;
};

} // namespace Corvane::Views
