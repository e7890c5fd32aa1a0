/*
 * Loops a packaged sound at volume zero. The constructor builds the player and subscribes to its
 * end; PlaySilenceFile then supplies a source from a temporary copy, and each end event rewinds
 * and plays again. The copy's folder is kept as a member, since its destruction deletes the file
 * being played.
 */
#include "viewmodel/modules/playback/SilencePlayer.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/package/PackageFiles.h"

#include <QFile>

namespace Corvane::ViewModel::Modules::Playback {

SilencePlayer::SilencePlayer(Platform::MediaPlayer::Settings settings) : settings(std::move(settings))
{
    ActivateSilencePlayer();
}

SilencePlayer::~SilencePlayer() = default;

void SilencePlayer::ActivateSilencePlayer()
{
    if (silencePlayer)
        return;
    silencePlayer = std::make_unique<Platform::MediaPlayer>(settings);
    silencePlayer->setVolume(0.0);
    // The handler captures this; the subscription is declared after the player, so it is destroyed
    // first.
    endedSubscription = silencePlayer->ended.subscribe([this] { SilencePlayer_MediaEnded(); });
}

void SilencePlayer::SilencePlayer_MediaEnded()
{
    silencePlayer->setPosition(std::chrono::milliseconds(0));
    silencePlayer->play();
}

QCoro::Task<> SilencePlayer::PlaySilenceFile()
{
    try {
        if (!silenceFolder) {
            const std::optional<QByteArray> bytes = Platform::PackageFiles::read(QString::fromLatin1(SilenceFile));
            if (!bytes)
                co_return;
            auto folder = std::make_unique<QTemporaryDir>();
            QFile file(folder->filePath(QStringLiteral("silence_04s.mp3")));
            // The folder is stored only after a full write, so a failed attempt leaves it null and
            // the next call copies again. The file closes at the end of this block, flushing its
            // bytes before the player opens it.
            if (!folder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
                co_return;
            silenceFolder = std::move(folder);
        }
        if (silencePlayer->setFileSource(silenceFolder->filePath(QStringLiteral("silence_04s.mp3"))))
            silencePlayer->play();
    } catch (...) {
        // Caught here, so an awaiting caller sees normal completion even on failure.
        Platform::diagnosticLog(QStringLiteral("The silence did not start"),
                                Platform::exceptionText(std::current_exception()));
    }
}

} // namespace Corvane::ViewModel::Modules::Playback
