#pragma once

#include "platform/media/MediaPlayer.h"

#include <memory>

namespace Corvane::Platform {

// Holds the process's one shared player, made on first use with the settings given before it
// (a test sets its audio output there). The player goes down in the process's shutdown, before
// main() returns.
//
// Threading: the main thread only, like the player itself; loadElements() on any.
class PlayerKeeper {
public:
    static PlayerKeeper& Instance();

    // Initialises GStreamer and loads the player's pipeline plugin, the slow part of making
    // the player, so that a later Player() on the main thread is quick.
    static void loadElements();

    MediaPlayer& Player();
    // Takes effect for a player made after it; false when the player exists already.
    bool setSettings(MediaPlayer::Settings settings);

private:
    PlayerKeeper() = default;

    MediaPlayer::Settings m_settings;
    std::unique_ptr<MediaPlayer> m_player;
};

} // namespace Corvane::Platform
