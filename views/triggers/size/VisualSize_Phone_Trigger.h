#pragma once

#include "views/triggers/size/WindowWidthTrigger.h"

namespace Corvane::Views {

// Of the size-class family: active when the stored device family is MOBILE.
class VisualSize_Phone_Trigger : public WindowWidthTrigger {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VisualSize_Phone_Trigger(QObject* parent = nullptr);

    bool IsActiveFor(Common::DeviceFamily family, double width) const override;
};

} // namespace Corvane::Views
