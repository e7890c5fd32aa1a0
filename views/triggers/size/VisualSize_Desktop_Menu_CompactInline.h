#pragma once

#include "views/triggers/size/WindowWidthTrigger.h"

namespace Corvane::Views {

// Of the menu family: active when not MOBILE and 820 <= width < 900.
class VisualSize_Desktop_Menu_CompactInline : public WindowWidthTrigger {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit VisualSize_Desktop_Menu_CompactInline(QObject* parent = nullptr);

    bool IsActiveFor(Common::DeviceFamily family, double width) const override;
};

} // namespace Corvane::Views
