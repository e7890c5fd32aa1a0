// 1,000 station tiles as the home page makes them (the tile template, its skin lookups, a
// converter for the title, a trigger for the state) against the same element tree with
// constant bindings, each built and drawn in one window. Prints the renderer in use and
// "ui_delegates ratio=<plain / ours> target=0.7".
//
// The app draws through OpenGL on an X server; without a display the benchmark starts
// itself again under Xvfb (Mesa's llvmpipe), so its figure is the app's case. With
// QT_QPA_PLATFORM set it runs where that says (offscreen: the software renderer).
//
// What is left between the two is the script engine's cost per binding: a skinned tile has
// some twenty bindings more than the literal one (skin values, the title, tint and icon handed
// down, the converters' calls, the trigger and its state), each made, run and subscribed once
// per tile; the play button's bindings run uncompiled, as the compiler cannot type a control
// whose style is picked at run time.
#include "bench/BenchDisplay.h"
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
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const char* const ours = R"(import QtQuick
import Corvane.Views
Flow {
    width: 1280
    FromIntToStringConverter { id: count; intValue1: 1; valueForIntValue1: "Station one"; valueForIntValueOther: "Station" }
    FromPlaybackStateToOpacityConverter { id: playing; valueForStopped: 1; valueForConnecting: 1; valueForBuffering: 1; valueForPlaying: 1; valueForPaused: 1 }
    Repeater {
        model: 1000
        GridViewItem_SpacedTileItemTemplate_Desktop_RadioItem {
            id: tile
            title: count.convert(index % 3)
            opacity: playing.convert(200 + index % 5)
            EqualsStateTrigger { id: even; value: index % 2; equalTo: "0" }
            states: State { name: "even"; when: even.active; PropertyChanges { target: tile; tint: Skin.colors["Color_Surface"] } }
        }
    }
})";

// The tile's own tree (VariableGrid, face, icon shape, title, play button) with literals.
const char* const plain = R"(import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Corvane.Views
Flow {
    width: 1280
    Repeater {
        model: 1000
        VariableGrid {
            id: tile
            property color tint: "#FFFFFFFF"
            width: 150
            height: 150
            opacity: 1
            states: State { name: "even"; when: index % 2 === 0; PropertyChanges { target: tile; tint: "#FFFFFFFF" } }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4
                radius: 4
                color: tile.tint
                Item {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    Shape {
                        width: 24
                        height: 24
                        scale: 2
                        transformOrigin: Item.TopLeft
                        ShapePath {
                            fillColor: "#FF1E2A2F"
                            strokeWidth: -1
                            strokeColor: "transparent"
                            PathSvg { path: "M4 8 L18 3 L18.7 4.9 L10.5 8 L20 8 C21.1 8 22 8.9 22 10 L22 20 C22 21.1 21.1 22 20 22 L4 22 C2.9 22 2 21.1 2 20 L2 10 C2 8.9 2.9 8 4 8 Z M8 12 A3 3 0 1 0 8 18 A3 3 0 1 0 8 12 Z M14 12 L19 12 L19 14 L14 14 Z" }
                        }
                    }
                }
                Text {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    text: index % 3 === 1 ? "Station one" : "Station"
                    elide: Text.ElideRight
                    color: "#FF1E2A2F"
                    font.pixelSize: 14
                }
                Button {
                    objectName: "playPauseButton"
                    visible: false
                    flat: true
                    anchors.centerIn: parent
                    text: "Play"
                    display: AbstractButton.IconOnly
                    Accessible.name: "Play or pause Station"
                    opacity: visible ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                }
            }
        }
    }
})";

struct Cost {
    double cpuMs = -1; // every thread of the process: the scene graph's and llvmpipe's too
    double wallMs = -1;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What it costs to make the 1,000 tiles and draw the first frame with them. Taking them down
// (the scene's nodes go with the next frame, the script objects with a collection) is left out,
// so one round's clean-up never counts in the next.
Cost round(QQuickView& view, QQmlComponent& component)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processCpuMs();
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return {};
    }
    item->setParentItem(view.contentItem());
    view.grabWindow();
    const Cost cost{processCpuMs() - cpuStart, double(timer.nsecsElapsed()) / 1e6};
    object.reset();
    view.grabWindow();
    view.engine()->collectGarbage();
    return cost;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}



} // namespace

int main(int argc, char** argv)
{
    Corvane::Bench::restartUnderXvfb(argv);
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    QQuickView view;
    Corvane::Views::ViewsModule::prepareEngine(*view.engine());
    view.resize(1280, 800);
    view.show();

    // Compiled once, as a page's delegate is; the rounds alternate, so a change of the
    // machine's load falls on both.
    QQmlComponent plainComponent(view.engine());
    plainComponent.setData(plain, QUrl(QStringLiteral("qrc:/bench/plain.qml")));
    QQmlComponent oursComponent(view.engine());
    oursComponent.setData(ours, QUrl(QStringLiteral("qrc:/bench/ours.qml")));
    // The figure is the CPU time, a plain round over the ours round that follows it, the
    // median of these pairs: on a machine that others load, the wall time of a round varies by
    // a third, and the load drifts; the work of two neighbouring rounds varies much less. The
    // medians of the times are printed beside it.
    std::vector<double> plainCpu, oursCpu, plainWall, oursWall, pairs;
    for (int i = 0; i < 2; ++i) {
        if (round(view, plainComponent).cpuMs < 0 || round(view, oursComponent).cpuMs < 0)
            return 1;
    }
    for (int i = 0; i < 21; ++i) {
        const Cost plainCost = round(view, plainComponent);
        const Cost oursCost = round(view, oursComponent);
        plainCpu.push_back(plainCost.cpuMs);
        plainWall.push_back(plainCost.wallMs);
        oursCpu.push_back(oursCost.cpuMs);
        oursWall.push_back(oursCost.wallMs);
        pairs.push_back(plainCost.cpuMs / oursCost.cpuMs);
    }
    std::printf("renderer=%s platform=%s\n", Corvane::Bench::rendererName(view.rendererInterface()->graphicsApi()),
                qPrintable(QGuiApplication::platformName()));
    std::printf("ui_delegates cpu_ms plain=%.1f ours=%.1f wall_ms plain=%.1f ours=%.1f\n", median(plainCpu), median(oursCpu),
                median(plainWall), median(oursWall));
    std::printf("ui_delegates ratio=%.3f target=0.7\n", median(pairs));
    return 0;
}
