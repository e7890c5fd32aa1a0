#pragma once

#include "viewmodel/ports/MenuEntry.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

namespace Corvane::ViewModel {

class FrameNavigatorViewModel;
class NavigationControllerModule;
class PlaybackCommands;

namespace Modules::Downloader {
class DownloaderControllerModule;
}
namespace Modules::Recorder {
class RecorderControllerModule;
}

// Runs the action of a chosen context menu entry on the module or view model that owns it:
// listening, recording, favouring, pinning to the dashboard and to the launcher, opening a
// station or a podcast's episodes, podcast playback, episode downloads and playing saved
// files. Action names compare exactly; an unknown name, or an item of a kind the action does
// not take, does nothing. Execute returns at once; the action runs on by itself and its
// failure is logged. UI thread only.
class MenuFlyoutCommand : public QObject {
    Q_OBJECT

public:
    // Not owned; the modules live with the central view model, the playback operations must
    // outlive the command's use.
    MenuFlyoutCommand(NavigationControllerModule* navigationController, FrameNavigatorViewModel* frameNavigator,
                      PlaybackCommands* playbackController,
                      Modules::Recorder::RecorderControllerModule* recorderController,
                      Modules::Downloader::DownloaderControllerModule* downloaderController, QObject* parent = nullptr);

    // Always true.
    bool CanExecute(const Ports::MenuEntry& entry) const;
    void Execute(const Ports::MenuEntry& entry);
    // Drops the modules; afterwards nothing runs.
    void deactivate();

Q_SIGNALS:
    void CanExecuteChanged();

private:
    QCoro::Task<> Run(QString action, std::shared_ptr<Types::Base::BroadcastBaseItem> item);

    QPointer<NavigationControllerModule> navigationController;
    FrameNavigatorViewModel* frameNavigator;
    PlaybackCommands* playbackController;
    QPointer<Modules::Recorder::RecorderControllerModule> recorderController;
    QPointer<Modules::Downloader::DownloaderControllerModule> downloaderController;
};

} // namespace Corvane::ViewModel
