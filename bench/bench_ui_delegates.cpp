// 1,000 tiles whose look comes through converters, triggers and skin lookups, against the
// same tiles with constant bindings, each built and drawn in one window. Prints
// "ui_delegates ratio=<plain / ours> target=0.7" and the renderer in use (run it under Xvfb
// for OpenGL; offscreen draws in software).
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "views/module/ViewsModule.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const ours = R"(import QtQuick
import Corvane.Views
Flow {
    width: 1280
    FromPlaybackStateToVisibilityConverter { id: playing; valueForPlaying: Visibility.Visible; valueForStopped: Visibility.Collapsed }
    FromIntToStringConverter { id: count; intValue1: 1; valueForIntValue1: "one"; valueForIntValueOther: "many" }
    Repeater {
        model: 1000
        Rectangle {
            width: Skin.sizes["Size_Tile"] / 3
            height: Skin.sizes["Size_Tile"] / 3
            color: Skin.colors[index % 2 ? "Brush_Tile_Background" : "Color_Surface"]
            EqualsStateTrigger { id: even; value: index % 2; equalTo: "0" }
            states: State { name: "even"; when: even.active; PropertyChanges { target: label; font.bold: true } }
            Text {
                id: label
                text: count.convert(index % 3)
                color: Skin.colors["Color_Foreground"]
                font.pixelSize: Skin.sizes["Size_FontSmall"]
                visible: playing.convert(200 + index % 5) === Visibility.Visible
            }
        }
    }
})";

const char* const plain = R"(import QtQuick
Flow {
    width: 1280
    Repeater {
        model: 1000
        Rectangle {
            width: 50
            height: 50
            color: index % 2 ? "#FFFFFF" : "#FAF7F2"
            states: State { name: "even"; when: index % 2 === 0; PropertyChanges { target: label; font.bold: true } }
            Text {
                id: label
                text: index % 3 === 1 ? "one" : "many"
                color: "#1E2A2F"
                font.pixelSize: 12
                visible: index % 5 === 3
            }
        }
    }
})";

// Milliseconds to build the tiles and draw them once; the median of several rounds.
double measure(QQuickView& view, const char* markup)
{
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        QQmlComponent component(view.engine());
        QElapsedTimer timer;
        timer.start();
        component.setData(markup, QUrl(QStringLiteral("qrc:/bench.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return -1;
        }
        item->setParentItem(view.contentItem());
        view.grabWindow();
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        delete item;
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

const char* rendererName(QSGRendererInterface::GraphicsApi api)
{
    switch (api) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "opengl";
    default:
        return "other";
    }
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    QQuickView view;
    Corvane::Views::ViewsModule::prepareEngine(*view.engine());
    view.resize(1280, 800);
    view.show();
    const double plainMs = measure(view, plain);
    const double oursMs = measure(view, ours);
    if (plainMs <= 0 || oursMs <= 0)
        return 1;
    std::printf("renderer=%s\n", rendererName(view.rendererInterface()->graphicsApi()));
    std::printf("ui_delegates plain_ms=%.2f ours_ms=%.2f\n", plainMs, oursMs);
    std::printf("ui_delegates ratio=%.3f target=0.7\n", plainMs / oursMs);
    return 0;
}
