#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace Corvane::Views {

// The app's icons as SVG path data on a 24 x 24 grid, by key ("ic_tab_radio", …). Every
// icon is a path, also those that font glyphs would draw elsewhere: a missing glyph font
// would show empty boxes.
class IconSet {
public:
    // A JSON object whose "icons" object maps key -> path data; entries that are no text
    // are skipped.
    static QHash<QString, QString> read(const QByteArray& json);
    // The packaged "Icons/Icons.json", read once per process.
    static const QHash<QString, QString>& packaged();
};

} // namespace Corvane::Views
