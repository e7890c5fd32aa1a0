#pragma once

#include <QQuickImageProvider>

namespace Corvane::Views {

// The "icon" image provider: "image://icon/<colour>/<key>" is the icon of that key of the
// icon set, filled with the colour (hex digits without "#": "rrggbb" or "aarrggbb") and drawn
// at the requested size (48 x 48 without one). Tiles and rows show their placeholder through
// it: all of them share one texture of the image cache instead of each filling its own shape.
// An unknown key or colour gives a null image.
class IconImageProvider : public QQuickImageProvider {
public:
    IconImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace Corvane::Views
