#pragma once

#include <QObject>
#include <QVariant>

namespace Corvane::ViewModel {

class PlaybackCommands;

// The footer player's buttons, told apart by the parameter: "PlayPause", "Next", "Previous",
// "Mute" and "Repeat", compared exactly. A button with a menu of its own passes that menu
// (an object with an invokable popup()), which is opened, with or without a playback module.
// Anything else does nothing. What the playback module is asked runs on by itself; its
// failures are logged. UI thread only.
class MediaElementCommand : public QObject {
    Q_OBJECT

public:
    // Not owned; must outlive the command's use.
    explicit MediaElementCommand(PlaybackCommands* playbackController, QObject* parent = nullptr);

    // True while the playback module is set; the parameter is not looked at.
    Q_INVOKABLE bool CanExecute(const QVariant& parameter) const;
    Q_INVOKABLE void Execute(const QVariant& parameter);
    void deactivate();

Q_SIGNALS:
    void CanExecuteChanged();

private:
    PlaybackCommands* playbackController;
};

} // namespace Corvane::ViewModel
