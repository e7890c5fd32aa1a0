/*
 * Splits the id into a colour and an icon key, parses the icon's path data and paints it onto a
 * transparent image scaled from the drawing grid.
 */
#include "views/images/IconImageProvider.h"

#include "views/images/IconPath.h"
#include "views/skin/IconSet.h"

#include <QColor>
#include <QPainter>

namespace Corvane::Views {

namespace {

constexpr int kDefaultSide = 48;
// The icon set draws on a grid of this side.
constexpr double kGrid = 24.0;

} // namespace

IconImageProvider::IconImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // An id without a slash, or with one at the very start, leaves the colour invalid and so ends
    // in the null image.
    const qsizetype slash = id.indexOf(u'/');
    const QColor colour = slash > 0 ? QColor(u'#' + id.left(slash)) : QColor();
    const QString data = slash > 0 ? IconSet::packaged().value(id.mid(slash + 1)) : QString();
    const QPainterPath path = IconPath::parse(data);
    if (!colour.isValid() || path.isEmpty())
        return {};
    // Each side falls back on its own: a request of 32 x 0 draws at 32 x 48.
    const QSize side(requestedSize.width() > 0 ? requestedSize.width() : kDefaultSide,
                     requestedSize.height() > 0 ? requestedSize.height() : kDefaultSide);
    QImage image(side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 48 pixels the factor is 48 / 24 = 2; unequal sides stretch the icon.
    painter.scale(side.width() / kGrid, side.height() / kGrid);
    painter.fillPath(path, colour);
    painter.end();
    if (size)
        *size = side;
    return image;
}

} // namespace Corvane::Views
