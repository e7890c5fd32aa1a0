#pragma once

#include "views/skin/Palette.h"

#include <QByteArray>

#include <optional>

namespace Corvane::Views {

// Reads a base palette: a JSON object with "dark" (boolean) and the objects "colors"
// (key -> "#AARRGGBB" or "#RRGGBB"), "sizes" (key -> number) and "thicknesses"
// (key -> "l,t,r,b"). A value of the wrong kind is skipped with a log line; a text that is
// no JSON object gives none.
class PaletteReader {
public:
    static std::optional<Palette> read(const QByteArray& json);
    // The packaged "Palettes/Light.json" or "Palettes/Dark.json".
    static Palette packaged(bool dark);
};

} // namespace Corvane::Views
