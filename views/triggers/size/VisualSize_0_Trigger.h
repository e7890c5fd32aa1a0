#pragma once

#include "views/triggers/size/WindowWidthTrigger.h"

namespace Corvane::Views {

// Of the size-class family: active when not MOBILE and the width is below 548.
class VisualSize_0_Trigger : public WindowWidthTrigger {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VisualSize_0_Trigger(QObject* parent = nullptr);

    bool IsActiveFor(Common::DeviceFamily family, double width) const override;
};

} // namespace Corvane::Views
