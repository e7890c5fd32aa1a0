#pragma once

#include <QByteArray>
#include <QMarginsF>

namespace Corvane::ViewModel::Modules::Size {

// The fixed layout metrics of the list pages, packaged as "Layout/Metrics.json": the page's
// padding and toolbar margin, and per device family the tile size (margin included) and the
// tile margin. Each value is a number or an array of four numbers (left, top, right, bottom)
// under its resource key.
class SizeMetrics {
public:
    struct Tile {
        double widthPlusMargin = 0;
        double heightPlusMargin = 0;
        QMarginsF margin;
    };

    QMarginsF pagePadding;
    QMarginsF toolbarMargin;
    Tile phone;
    Tile desktop;

    // Throws std::runtime_error naming the key that is missing or of another type, or saying
    // that the text is no JSON object.
    static SizeMetrics read(const QByteArray& json);
    // The packaged map; throws as read() does, or when the file is not in the package.
    static SizeMetrics packaged();
};

} // namespace Corvane::ViewModel::Modules::Size
