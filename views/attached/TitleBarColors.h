#pragma once

#include <QColor>

namespace Corvane::Views {

// The title bar colours the markup asked for last; invalid until set. UI thread only.
struct TitleBarColors {
    QColor foregroundColor;
    QColor backgroundColor;
    QColor buttonForegroundColor;
    QColor buttonBackgroundColor;

    static TitleBarColors& Current();
};

} // namespace Corvane::Views
