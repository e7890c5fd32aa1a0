#pragma once

#include "platform/core/EventSubscription.h"
#include "platform/media/MediaPlayer.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <memory>

namespace Corvane::ViewModel::Modules::Playback {

// A second player of the app, kept silent, that plays the package's silence file in a loop
// once started. Made muted and without a source; nothing in the app starts it.
//
// Threading: the UI thread, like the player.
class SilencePlayer {
public:
    static constexpr const char* SilenceFile = "ms-appx:///Assets/Media/silence_04s.mp3";

    explicit SilencePlayer(Platform::MediaPlayer::Settings settings = {});
    ~SilencePlayer();
    SilencePlayer(const SilencePlayer&) = delete;
    SilencePlayer& operator=(const SilencePlayer&) = delete;

    // Loads the silence file and starts it; a missing file leaves the player without a source.
    QCoro::Task<> PlaySilenceFile();

    Platform::MediaPlayer* Player() const { return silencePlayer.get(); }

private:
    // Readies the player once; a second call does nothing.
    void ActivateSilencePlayer();
    // From the start again: the silence never ends.
    void SilencePlayer_MediaEnded();

    const Platform::MediaPlayer::Settings settings;
    std::unique_ptr<Platform::MediaPlayer> silencePlayer;
    Platform::EventSubscription endedSubscription;
    // The player reads files, not the package: the silence is copied out once.
    std::unique_ptr<QTemporaryDir> silenceFolder;
};

} // namespace Corvane::ViewModel::Modules::Playback
