#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/BackSource.h"

#include <QStringList>

namespace Corvane::Tests {

// A window's back button: requestBack() raises a back request as the platform would and says
// whether a handler took it; calls records "SetBackButtonVisible true" and the like.
class ScriptedBackSource final : public ViewModel::Ports::BackSource {
public:
    QStringList calls;

    Platform::EventSubscription SubscribeBackRequested(BackRequested handler) override
    {
        return backRequested.subscribe(std::move(handler));
    }
    void SetBackButtonVisible(bool visible) override
    {
        calls << QStringLiteral("SetBackButtonVisible ") + (visible ? QStringLiteral("true") : QStringLiteral("false"));
    }

    bool requestBack()
    {
        bool handled = false;
        backRequested.raise(handled);
        return handled;
    }
    bool hasBackHandlers() const { return backRequested.hasHandlers(); }

private:
    Platform::Event<bool&> backRequested;
};

} // namespace Corvane::Tests
