#pragma once

#include "common/PageKinds.h"

#include <QObject>

namespace Corvane::ViewModel {

// The one holder of the page on screen: pages set it, and every module and view model that
// was handed this object reads it. UI thread only.
class ActivePageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::Common::ActivePageName activePage READ ActivePage WRITE SetActivePage NOTIFY activePageChanged)

public:
    explicit ActivePageModel(QObject* parent = nullptr);

    Common::ActivePageName ActivePage() const { return activePage; }
    // Notifies also when the page stays the same.
    void SetActivePage(Common::ActivePageName value);

Q_SIGNALS:
    void activePageChanged();

private:
    Common::ActivePageName activePage = Common::ActivePageName::NONE;
};

} // namespace Corvane::ViewModel
