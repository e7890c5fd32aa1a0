#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>

namespace Corvane::Views {

// Reads the colours of a skin file: a resource dictionary whose "Color" and
// "SolidColorBrush" elements carry an "x:Key" and a colour ("#AARRGGBB", as element text
// or, for a brush, as its "Color" attribute). Other elements are ignored; an entry whose
// colour does not parse is skipped. Malformed XML ends the reading: the entries before the
// fault are kept and the fault is logged once.
class SkinFileReader {
public:
    static QHash<QString, QColor> readColors(const QByteArray& xml);
};

} // namespace Corvane::Views
