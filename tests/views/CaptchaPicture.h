#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

namespace Corvane::Tests {

// A captcha as the server would send it: a PNG of the answer's text, dark on a light band.
inline QByteArray captchaPicture(const QString& answer = QStringLiteral("x7k2"))
{
    QImage image(200, 70, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 225));
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 60));
    QFont font = painter.font();
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, answer);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace Corvane::Tests
