#pragma once

#include "views/pages/AccountPageFrame.h"

namespace Corvane::Views {

// The account of the signed-in user: under which name, set once on load, and the sign-out,
// which clears the stored credentials (the password in the Secret Service store with them) and
// starts the anonymous session, after which the sign-in page shows. The Facebook link and
// unlink buttons do nothing.
class ProfilePage : public AccountPageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfilePageBase)
    Q_PROPERTY(QString signedInAs READ SignedInAs NOTIFY signedInAsChanged)

public:
    explicit ProfilePage(QQuickItem* parent = nullptr);
    ~ProfilePage() override;

    QString SignedInAs() const { return signedInAs; }

    Q_INVOKABLE void Signout_Click();
    Q_INVOKABLE void LinkFacebook_Click() {}
    Q_INVOKABLE void UnlinkFacebook_Click() {}

    // The sign-out's work, for those who wait on its end.
    QCoro::Task<> Signout();

Q_SIGNALS:
    void signedInAsChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("ProfilePage"); }
    void Arrived() override;
    void PageLoaded() override;

private:
    QString signedInAs;
};

} // namespace Corvane::Views
