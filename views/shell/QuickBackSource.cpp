/*
 * Passes a back request from the markup to the subscribed handlers, which answer through one
 * shared flag, and signals the button's visibility only when it changes.
 */
#include "views/shell/QuickBackSource.h"

namespace Corvane::Views {

QuickBackSource::QuickBackSource(QObject* parent) : QObject(parent) {}

QuickBackSource::~QuickBackSource() = default;

Platform::EventSubscription QuickBackSource::SubscribeBackRequested(BackRequested handler)
{
    return backRequested.subscribe(std::move(handler));
}

void QuickBackSource::SetBackButtonVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Q_EMIT backButtonVisibleChanged();
}

bool QuickBackSource::requestBack()
{
    // Stays false when no handler is subscribed.
    bool handled = false;
    backRequested.raise(handled);
    return handled;
}

} // namespace Corvane::Views
