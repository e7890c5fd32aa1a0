#pragma once

#include "views/pages/AccountPageFrame.h"
#include "views/pages/RegisterForm.h"

namespace Corvane::Views {

// The terms of service during registration. It holds the registration form it was brought and
// hands it back to the registration page with the terms accepted or declined. The title bar
// shows no back button while it is shown.
class TOSPage : public AccountPageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(TOSPageBase)

public:
    explicit TOSPage(QQuickItem* parent = nullptr);
    ~TOSPage() override;

    Q_INVOKABLE void Accept_Click() { Answer(true); }
    Q_INVOKABLE void Decline_Click() { Answer(false); }

protected:
    QString PageClassName() const override { return QStringLiteral("TOSPage"); }
    ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter) override;
    void Arrived() override;
    void Leaving() override;

private:
    void Answer(bool accepted);

    RegisterForm inputModel;
};

} // namespace Corvane::Views
