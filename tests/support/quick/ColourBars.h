#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace Corvane::Tests {

// Whether the part of the picture shows the seven colour bars of a test movie (ffmpeg's
// "smptebars", 75 % bars) across its upper part: grey, yellow, cyan, green, magenta, red, blue,
// left to right. `why` says what was seen instead. An empty part means the whole picture.
inline bool showsColourBars(const QImage& picture, QString* why, QRect part = {})
{
    struct Bar {
        const char* name;
        bool red;
        bool green;
        bool blue;
    };
    constexpr Bar bars[] = {{"grey", true, true, true},    {"yellow", true, true, false},  {"cyan", false, true, true},
                            {"green", false, true, false}, {"magenta", true, false, true}, {"red", true, false, false},
                            {"blue", false, false, true}};
    const auto high = [](int value) { return value > 120; };
    const auto low = [](int value) { return value < 70; };
    if (part.isEmpty())
        part = picture.rect();
    if (picture.isNull() || part.width() < 70) {
        *why = QStringLiteral("no picture");
        return false;
    }
    const int y = part.top() + part.height() / 4;
    for (int i = 0; i < 7; ++i) {
        const int x = part.left() + part.width() * (2 * i + 1) / 14;
        const QColor c = picture.pixelColor(x, y);
        const Bar& bar = bars[i];
        const bool ok = (bar.red ? high(c.red()) : low(c.red())) && (bar.green ? high(c.green()) : low(c.green()))
            && (bar.blue ? high(c.blue()) : low(c.blue()));
        if (!ok) {
            *why = QStringLiteral("bar %1 (%2) is %3").arg(i).arg(QLatin1String(bar.name), c.name());
            return false;
        }
    }
    return true;
}

} // namespace Corvane::Tests
