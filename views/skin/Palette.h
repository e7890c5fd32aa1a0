#pragma once

#include "views/attached/Thickness.h"

#include <QColor>
#include <QHash>
#include <QString>

namespace Corvane::Views {

// The values a skin gives the markup by key: colours and brushes, sizes and durations,
// thicknesses. Light or dark decides the controls' own theme.
struct Palette {
    bool dark = false;
    QHash<QString, QColor> colors;
    QHash<QString, double> sizes;
    QHash<QString, Thickness> thicknesses;
};

} // namespace Corvane::Views
