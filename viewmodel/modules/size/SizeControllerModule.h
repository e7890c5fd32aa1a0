#pragma once

#include <QObject>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::Modules::Size {

// The layout metrics the list pages bind to (tile sizes, columns, widths of search box and
// titles, the context menu's height).
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class SizeControllerModule : public QObject {
    Q_OBJECT

public:
    explicit SizeControllerModule(QObject* parent = nullptr);

    // The central view model's activation step for this object; it has nothing to wire yet.
    void ActivateModule(ViewModel::CorvaneViewModel& corvaneViewModel);
};

} // namespace Corvane::ViewModel::Modules::Size
