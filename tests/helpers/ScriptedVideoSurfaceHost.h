#pragma once

#include "viewmodel/ports/VideoSurfaceHost.h"

#include <QList>
#include <QStringList>

namespace Corvane::Tests {

// A video area that records every call ("PlaceSurface", "RemoveSurface", "SetFullWindow true")
// and answers placements from its script in order (true once the list is used up). With a
// shared log, each call also goes there as "<name>: <call>", so the order across areas shows.
class ScriptedVideoSurfaceHost final : public ViewModel::Ports::VideoSurfaceHost {
public:
    QStringList calls;
    QList<bool> placeAnswers;
    bool surface = false;
    QString name;
    QStringList* sharedLog = nullptr;

    bool PlaceSurface() override
    {
        record(QStringLiteral("PlaceSurface"));
        surface = placeAnswers.isEmpty() ? true : placeAnswers.takeFirst();
        return surface;
    }
    void RemoveSurface() override
    {
        record(QStringLiteral("RemoveSurface"));
        surface = false;
    }
    bool HasSurface() const override { return surface; }
    void SetFullWindow(bool enabled) override
    {
        record(QStringLiteral("SetFullWindow ") + (enabled ? QStringLiteral("true") : QStringLiteral("false")));
    }

private:
    void record(const QString& call)
    {
        calls << call;
        if (sharedLog)
            *sharedLog << name + QStringLiteral(": ") + call;
    }
};

} // namespace Corvane::Tests
