#pragma once

#include "viewmodel/ports/VideoSurfaceHost.h"

#include <QList>
#include <QStringList>

namespace Corvane::Tests {

// A video area that records every call ("PlaceSurface", "RemoveSurface", "SetFullWindow true")
// and answers placements from its script in order (true once the list is used up).
class ScriptedVideoSurfaceHost final : public ViewModel::Ports::VideoSurfaceHost {
public:
    QStringList calls;
    QList<bool> placeAnswers;
    bool surface = false;

    bool PlaceSurface() override
    {
        calls << QStringLiteral("PlaceSurface");
        surface = placeAnswers.isEmpty() ? true : placeAnswers.takeFirst();
        return surface;
    }
    void RemoveSurface() override
    {
        calls << QStringLiteral("RemoveSurface");
        surface = false;
    }
    bool HasSurface() const override { return surface; }
    void SetFullWindow(bool enabled) override
    {
        calls << QStringLiteral("SetFullWindow ") + (enabled ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

} // namespace Corvane::Tests
