#pragma once

#include "views/triggers/size/WindowWidthTrigger.h"

namespace Corvane::Views {

// Of the size-class family: active when not MOBILE and 720 <= width < 900.
class VisualSize_720_Trigger : public WindowWidthTrigger {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VisualSize_720_Trigger(QObject* parent = nullptr);

    bool IsActiveFor(Common::DeviceFamily family, double width) const override;
};

} // namespace Corvane::Views
