// The recordings list scrolling in a real window while the recorded block refreshes over 2,000
// tagged MP3 songs, against the same scroll without a refresh. The figure is the longest gap
// between two frames while the refresh runs; the same scroll's longest gap without it is the
// baseline printed beside it:
// "ui_record_refresh_stall value=<ms> unit=ms target=50 baseline=<ms>".
//
// The app draws through OpenGL on an X server; without a display the benchmark starts itself
// again under Xvfb (Mesa's llvmpipe), so its figure is the app's case. The renderer in use is
// printed first.
#include "common/files/FolderWorker.h"
#include "bench/BenchWindow.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/tags/Id3File.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"
#include "views/module/ViewsModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Corvane;

constexpr int Files = 2000;

const char* const listMarkup = R"(import QtQuick
import Corvane.Views
ListView {
    width: 900
    height: 700
    clip: true
    model: recorded
    delegate: RecordListRow {
        required property string displayName
        required property string fileLength
        width: ListView.view.width
        page: null
        local: true
        title: displayName
        detail: fileLength
    }
})";

// One encoded song copied with a tag of its own for every file, in a temporary cut folder.
bool makeFolders(const QTemporaryDir& root)
{
    const QString cut = root.filePath(QStringLiteral("cut"));
    const QString continuous = root.filePath(QStringLiteral("continuous"));
    QDir().mkpath(cut);
    QDir().mkpath(continuous);
    const QString song = Tests::AudioFixtures::makeMp3(root.path(), Tests::Mp3Spec{.seconds = 3.0});
    if (song.isEmpty())
        return false;
    for (int i = 0; i < Files; ++i) {
        Platform::Id3Values values;
        values.artist = QStringLiteral("Artist %1").arg(i % 97);
        values.title = QStringLiteral("Song %1").arg(i);
        values.comments = QStringList{QStringLiteral("Station %1").arg(i % 13)};
        const QString file = QDir(cut).filePath(QStringLiteral("song %1.mp3").arg(i, 4, 10, QChar(u'0')));
        if (!Platform::Id3File::rewrite(song, file, &values).isEmpty())
            return false;
    }
    Common::FolderWorker::SetTrackFolder(cut);
    Common::FolderWorker::SetContinuousFolder(continuous);
    return true;
}

QCoro::Task<> refresh(ViewModel::RecordingTab::RecordedStreamsViewer& viewer, bool& done)
{
    co_await viewer.RefreshRecordedList();
    done = true;
}

// Scrolls the list a step per frame and keeps the longest gap between two frames.
class ScrollWatch {
public:
    ScrollWatch(QQuickView& view, QQuickItem& list) : view(view), list(list)
    {
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [this] { onFrame(); });
    }

    void start()
    {
        longest = 0;
        last = -1;
        clock.start();
        view.update();
    }
    double longestMs() const { return double(longest) / 1e6; }

private:
    void onFrame()
    {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        const qreal most = std::max<qreal>(0, list.property("contentHeight").toReal() - list.height());
        qreal y = list.property("contentY").toReal() + 6;
        list.setProperty("contentY", y > most ? 0 : y);
        view.update();
    }

    QQuickView& view;
    QQuickItem& list;
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
};

void spin(QGuiApplication& app, const std::function<bool()>& until)
{
    while (!until())
        app.processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Bench::restartUnderXvfb(argv);
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    QTemporaryDir root;
    if (!root.isValid() || !makeFolders(root)) {
        std::fprintf(stderr, "the songs could not be made\n");
        return 1;
    }

    ViewModel::RecordingTab::RecordedStreamsViewer viewer;
    QQuickView view;
    Corvane::Views::ViewsModule::prepareEngine(*view.engine());
    view.engine()->rootContext()->setContextProperty(QStringLiteral("recorded"), viewer.MixedFilesList());
    QQmlComponent component(view.engine());
    component.setData(listMarkup, QUrl(QStringLiteral("qrc:/bench/recordings.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* list = qobject_cast<QQuickItem*>(object.get());
    if (!list) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.resize(900, 700);
    list->setParentItem(view.contentItem());
    view.show();

    // The first refresh fills the list; each round then scrolls it as long as a refresh takes,
    // first without one, then during one, so a change of the machine's load falls on both.
    bool done = false;
    auto first = refresh(viewer, done);
    spin(app, [&] { return done; });
    if (viewer.MixedFilesList()->rowCount() != Files) {
        std::fprintf(stderr, "the refresh listed %d files\n", viewer.MixedFilesList()->rowCount());
        return 1;
    }
    ScrollWatch watch(view, *list);
    double stall = 0;
    double baseline = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        watch.start();
        done = false;
        timer.start();
        auto running = refresh(viewer, done);
        spin(app, [&] { return done; });
        const qint64 refreshMs = timer.elapsed();
        stall = std::max(stall, watch.longestMs());

        watch.start();
        timer.restart();
        spin(app, [&] { return timer.elapsed() >= std::max<qint64>(refreshMs, 200); });
        baseline = std::max(baseline, watch.longestMs());
    }
    std::printf("renderer=%s platform=%s\n", Corvane::Bench::rendererName(view.rendererInterface()->graphicsApi()),
                qPrintable(QGuiApplication::platformName()));
    std::printf("ui_record_refresh_stall value=%.1f unit=ms target=50 baseline=%.1f\n", stall, baseline);
    return 0;
}
