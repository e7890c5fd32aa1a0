#pragma once

#include "views/pages/BrowsePageFrame.h"

#include <QVariantMap>

namespace Corvane::Views {

// The developer page: the connection and identity values at a glance (the session id shown
// only by its last characters, since it is also the session's chat password), the partner id
// and the switch between the phone and the desktop layout rules. The labels are filled when the
// page loads and after the partner id is set.
class DebugPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(DebugPageBase)
    // The texts by element name ("CorvaneAPI", "Session", "Config", "deviceTypeTextBlock",
    // "partnerIdTextBox", ...).
    Q_PROPERTY(QVariantMap labels READ Labels NOTIFY labelsChanged)

public:
    static constexpr int SHOWN_SESSION_CHARACTERS = 4;

    explicit DebugPage(QQuickItem* parent = nullptr);
    ~DebugPage() override;

    QVariantMap Labels() const { return labels; }
    // The session id with all but its last characters hidden.
    static QString MaskedSessionId(const QString& sessionId);

    Q_INVOKABLE void UpdateLabels();
    // text: what the partner id box holds; a 32-bit integer is stored as typed.
    Q_INVOKABLE void SetPartnerIdButton_Click(const QString& text);
    Q_INVOKABLE void forcePhoneSimulator_Click();
    Q_INVOKABLE void unforcePhoneSimulator_Click();

Q_SIGNALS:
    void labelsChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("DebugPage"); }
    // The settings tab stays the active one: the page is reached from the settings.
    void Arrived() override;
    QCoro::Task<> Load() override;
    // The page lists no items.
    QCoro::Task<> OpenItem(Item) override { co_return; }
    void PlayItem(const Item&) override {}

private:
    void SetLabel(const QString& name, const QString& text);

    QVariantMap labels;
};

} // namespace Corvane::Views
