#pragma once

#include "views/pages/AccountPageFrame.h"

namespace Corvane::Views {

// The advertisement the server names in its app-ad dialog, shown in the web content item
// (the native card unless the web engine is built in). The address is read once, on load;
// without one, or with one that is no absolute address, the item stays empty.
class AdPage : public AccountPageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(AdPageBase)
    Q_PROPERTY(QString adAddress READ AdAddress NOTIFY adAddressChanged)

public:
    explicit AdPage(QQuickItem* parent = nullptr);
    ~AdPage() override;

    QString AdAddress() const { return adAddress; }

Q_SIGNALS:
    void adAddressChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("AdPage"); }
    void Arrived() override;
    void PageLoaded() override;

private:
    void LoadAdContent();

    QString adAddress;
};

} // namespace Corvane::Views
