#pragma once

#include <QPainterPath>
#include <QStringView>

namespace Corvane::Views {

// The path of an icon's data as the icon set writes it: SVG path commands M, L, H, V, C, A and
// Z, absolute (upper case) and relative (lower case), numbers separated by spaces or commas,
// a command repeated by further numbers (after M they are lines). Elliptical arcs become cubic
// curves. The path is filled even-odd, as the icon items fill it. Data with any other command
// or with missing numbers gives an empty path.
class IconPath {
public:
    static QPainterPath parse(QStringView data);
};

} // namespace Corvane::Views
