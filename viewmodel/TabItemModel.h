#pragma once

#include <QObject>

namespace Corvane::ViewModel {

// One entry of the navigation menu: whether it is the entry of the page on screen and
// whether something runs in its area. A setter notifies only when the value changes, so the
// status updater's refresh of the activity marks costs the menu nothing. UI thread only.
class TabItemModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isItemActive READ IsItemActive WRITE SetIsItemActive NOTIFY isItemActiveChanged)
    Q_PROPERTY(bool isItemHasActivity READ IsItemHasActivity WRITE SetIsItemHasActivity NOTIFY isItemHasActivityChanged)

public:
    explicit TabItemModel(QObject* parent = nullptr);

    bool IsItemActive() const { return isItemActive; }
    void SetIsItemActive(bool value);
    bool IsItemHasActivity() const { return isItemHasActivity; }
    void SetIsItemHasActivity(bool value);

Q_SIGNALS:
    void isItemActiveChanged();
    void isItemHasActivityChanged();

private:
    bool isItemActive = false;
    bool isItemHasActivity = false;
};

} // namespace Corvane::ViewModel
