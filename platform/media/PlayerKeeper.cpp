/*
 * Makes the shared player on first demand, registers its destruction as a shutdown step, and
 * refuses new settings while it exists.
 */
#include "platform/media/PlayerKeeper.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/media/MediaElements.h"

namespace Corvane::Platform {

PlayerKeeper& PlayerKeeper::Instance()
{
    static PlayerKeeper keeper;
    return keeper;
}

void PlayerKeeper::loadElements() { MediaElements::loadPlugins({"playbin"}); }

MediaPlayer& PlayerKeeper::Player()
{
    if (!m_player) {
        m_player = std::make_unique<MediaPlayer>(m_settings);
        // Capturing this is sound because the keeper is a function-local static, which outlives
        // main().
        ProcessLifetime::addShutdownStep([this] { m_player.reset(); });
    }
    return *m_player;
}

bool PlayerKeeper::setSettings(MediaPlayer::Settings settings)
{
    if (m_player)
        return false;
    m_settings = std::move(settings);
    return true;
}

} // namespace Corvane::Platform
