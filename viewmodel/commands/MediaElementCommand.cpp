/*
 * Maps the parameter of a footer button to a playback call or to opening a menu. The type of the
 * parameter picks the branch first, then the text picks the action. Playback calls are started
 * through fireAndForget, so Execute does not wait for them.
 */
#include "viewmodel/commands/MediaElementCommand.h"

#include "platform/async/FireAndForget.h"
#include "viewmodel/PlaybackCommands.h"

namespace Corvane::ViewModel {

using Common::RequestType;

MediaElementCommand::MediaElementCommand(PlaybackCommands* playbackController, QObject* parent)
    : QObject(parent), playbackController(playbackController)
{
}

bool MediaElementCommand::CanExecute(const QVariant&) const { return playbackController != nullptr; }

void MediaElementCommand::deactivate() { playbackController = nullptr; }

void MediaElementCommand::Execute(const QVariant& parameter)
{
    // Comes before the playback test so that menus open without a playback module. The type must
    // be exactly QObject*: a variant holding a pointer to a derived class does not match.
    if (parameter.metaType() == QMetaType::fromType<QObject*>()) {
        // popup is looked up by name at run time, so the menu's class need not be known here. A
        // null menu is ignored.
        if (QObject* menu = parameter.value<QObject*>())
            QMetaObject::invokeMethod(menu, "popup");
        return;
    }
    if (parameter.metaType() != QMetaType::fromType<QString>() || !playbackController)
        return;
    // A local copy lets the callables below capture the pointer rather than this.
    PlaybackCommands* playback = playbackController;
    const QString action = parameter.toString();
    // Builds the callable for either direction. For "Next", step(NAVIGATE_NEXT) returns a callable
    // that passes that direction on with the same "footer" arguments that "Previous" uses.
    const auto step = [playback](RequestType direction) {
        return [playback, direction]() {
            return playback->NavigateNextPreviouse(direction, QStringLiteral("footer"), true, false, true);
        };
    };
    // The switches run at once, inside the watch that logs their failures.
    if (action == u"PlayPause")
        Platform::fireAndForget([playback]() { return playback->FooterPlayPauseStopButtonClick(); },
                                QStringLiteral("Footer play or pause"));
    else if (action == u"Next")
        Platform::fireAndForget(step(RequestType::NAVIGATE_NEXT), QStringLiteral("Footer next"));
    else if (action == u"Previous")
        Platform::fireAndForget(step(RequestType::NAVIGATE_PREVIOUS), QStringLiteral("Footer previous"));
    else if (action == u"Mute")
        Platform::fireAndForget(
            [playback]() -> QCoro::Task<> {
                // A plain call inside a coroutine: an exception from it is kept in the returned
                // task instead of passing straight to the caller.
                playback->MuteUnmutePlayback();
                co_return;
            },
            QStringLiteral("Footer mute"));
    else if (action == u"Repeat")
        Platform::fireAndForget(
            [playback]() -> QCoro::Task<> {
                // In a coroutine for the same reason as the mute call.
                playback->SwitchRepeatOption();
                co_return;
            },
            QStringLiteral("Footer repeat"));
}

} // namespace Corvane::ViewModel
