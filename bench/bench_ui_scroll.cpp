// The radio page over a list of 1,000 stations from the fake catalogue server, scrolled end to
// end in tiles and in the list, one frame drawn and read back per step of 96 px, against bare GridView
// and ListView delegates (a rectangle and a text each, the same cell and row sizes) scrolled
// the same way in the same window size. Prints the renderer, a line per layout and
//   "ui_scroll ratio=<p95 bare / p95 ours, the worse layout> target=0.5"
//   "ui_scroll value=<p95 ours, the worse layout> unit=ms target=8".
//
// The app draws through OpenGL on an X server; without a display the benchmark starts itself
// again under Xvfb (Mesa's llvmpipe). With QT_QPA_PLATFORM set it runs where that says.
#include "bench/BenchWindow.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/support/RadioStationList.h"
#include "tests/support/TemporaryHome.h"
#include "tests/views/RadioShell.h"
#include "views/module/ViewsModule.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSGRendererInterface>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Corvane::Tests::RadioShell;
using Corvane::Tests::RadioStationList;

constexpr int kStations = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// Pixels per drawn frame: a quick flick.
constexpr double kStep = 96;
// Frames drawn before the measured pass, the caches filled.
constexpr int kWarmFrames = 12;

const char* const bareTiles = R"(import QtQuick
GridView {
    width: 1280; height: 800
    cellWidth: 150; cellHeight: 150
    model: 1000
    delegate: Rectangle {
        width: 142; height: 142; radius: 4; color: "#FF3A3A3A"
        Text { anchors.bottom: parent.bottom; width: parent.width; text: "Station " + index; color: "white"; elide: Text.ElideRight }
    }
})";

const char* const bareList = R"(import QtQuick
ListView {
    width: 1280; height: 800
    model: 1000
    delegate: Item {
        width: 1280; height: 64
        Rectangle { x: 8; y: 8; width: 48; height: 48; radius: 4; color: "#FF3A3A3A" }
        Text { x: 64; anchors.verticalCenter: parent.verticalCenter; text: "Station " + index; color: "black" }
    }
})";

double percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.95))];
}

// The frame times of one pass from the top to the end, after a few frames at the top.
std::vector<double> scrollEndToEnd(QQuickView& view, QQuickItem* flickable)
{
    std::vector<double> frames;
    // Positioners lay out in the frame's polish: one frame first, so the content has its height.
    view.grabWindow();
    const double end = std::max(0.0, flickable->property("contentHeight").toDouble() - flickable->height());
    if (end <= 0) {
        std::fprintf(stderr, "%s has nothing to scroll: content %.0f, height %.0f\n",
                     qPrintable(flickable->objectName()), flickable->property("contentHeight").toDouble(),
                     flickable->height());
        std::abort();
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        flickable->setProperty("contentY", (i % 2) * kStep);
        view.grabWindow();
    }
    QElapsedTimer timer;
    for (double y = 0; y <= end; y += kStep) {
        flickable->setProperty("contentY", y);
        timer.start();
        view.grabWindow();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return frames;
}

double bareP95(const char* qml)
{
    QQuickView view;
    view.resize(kWidth, kHeight);
    view.show();
    QQmlComponent component(view.engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/bare.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::abort();
    }
    item->setParentItem(view.contentItem());
    return percentile95(scrollEndToEnd(view, item));
}

// The radio page in the layout given, scrolled once.
double pageP95(RadioShell& rig, const QString& layout, const QByteArray& body)
{
    Corvane::Platform::SettingsContainer::local().setText(QStringLiteral("LayoutStyle"), layout);
    rig.prepare();
    rig.answerBody(RadioShell::kRadio, body);
    if (!rig.openRadio(kWidth, kHeight))
        std::abort();
    const QString name = layout == u"List" ? QStringLiteral("itemsListView") : QStringLiteral("itemsGridView");
    QQuickItem* flickable = rig.harness->find(name);
    if (!flickable || !QTest::qWaitFor([flickable] { return flickable->isVisible(); }, 15000))
        std::abort();
    const char* const count = layout == u"List" ? "count" : "itemCount";
    if (!QTest::qWaitFor([&] { return flickable->property(count).toInt() == kStations; }, 15000))
        std::abort();
    static bool printed = false;
    if (!printed) {
        std::printf("renderer=%s platform=%s\n",
                    Corvane::Bench::rendererName(rig.harness->view().rendererInterface()->graphicsApi()),
                    qPrintable(QGuiApplication::platformName()));
        printed = true;
    }
    const double p95 = percentile95(scrollEndToEnd(rig.harness->view(), flickable));
    if (!rig.end())
        std::abort();
    return p95;
}

struct Layout {
    const char* name;
    double ours;
    double bare;
};

} // namespace

int main(int argc, char** argv)
{
    Corvane::Bench::restartUnderXvfb(argv);
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    RadioShell rig;
    if (!rig.start()) {
        std::fprintf(stderr, "the fake servers did not start\n");
        return 1;
    }
    const QByteArray body = RadioStationList::answer(kStations);
    const Layout layouts[] = {
        {"tiles", pageP95(rig, QStringLiteral("SpacedTiles"), body), bareP95(bareTiles)},
        {"list", pageP95(rig, QStringLiteral("List"), body), bareP95(bareList)},
    };
    double ratio = 1e9;
    double value = 0;
    for (const Layout& layout : layouts) {
        std::printf("ui_scroll %s p95_ms ours=%.2f bare=%.2f\n", layout.name, layout.ours, layout.bare);
        ratio = std::min(ratio, layout.bare / layout.ours);
        value = std::max(value, layout.ours);
    }
    std::printf("ui_scroll ratio=%.3f target=0.5\n", ratio);
    std::printf("ui_scroll value=%.2f unit=ms target=8\n", value);
    std::fflush(stdout);
    return 0;
}
