/*
 * Keeps the live state of a controller and its player, recorder and downloader. The setters here
 * store and then raise PropertyChanged under the getter's name, also when the value is unchanged.
 * State and text are set apart, so between the two calls a handler can see a new state beside the
 * old text. The progress questions are worked out from the current states on each call.
 */
#include "types/LivingItems/ControllerStatus.h"

namespace Corvane::Types::LivingItems {

void ControllerStatus::setControllerType(Common::ControllerType value)
{
    controllerType = value;
    PropertyChanged.raise(QStringLiteral("ControllerType"));
}

void ControllerStatus::setMediaType(Common::MediaType value)
{
    mediaType = value;
    PropertyChanged.raise(QStringLiteral("MediaType"));
}

void ControllerStatus::setControllerStateIndex(Common::ControllerState value)
{
    controllerStateIndex = value;
    PropertyChanged.raise(QStringLiteral("ControllerStateIndex"));
}

void ControllerStatus::setControllerStateText(QString value)
{
    // The parameter is already the setter's own copy, so moving it on avoids a second one; value
    // must not be read after this.
    controllerStateText = std::move(value);
    PropertyChanged.raise(QStringLiteral("ControllerStateText"));
}

void ControllerStatus::setPlayerStateIndex(Common::ShadowPlayerState value)
{
    playerStateIndex = value;
    // The answer of IsPlayingInProgress may change here too but gets no event of its own, so a
    // view that shows it must listen for PlayerStateIndex.
    PropertyChanged.raise(QStringLiteral("PlayerStateIndex"));
}

void ControllerStatus::setPlayerStateText(QString value)
{
    playerStateText = std::move(value);
    PropertyChanged.raise(QStringLiteral("PlayerStateText"));
}

void ControllerStatus::setRecorderStateIndex(Common::ShadowRecorderState value)
{
    recorderStateIndex = value;
    PropertyChanged.raise(QStringLiteral("RecorderStateIndex"));
}

void ControllerStatus::setRecorderStateText(QString value)
{
    recorderStateText = std::move(value);
    PropertyChanged.raise(QStringLiteral("RecorderStateText"));
}

void ControllerStatus::setDownloaderStateIndex(Common::ShadowDownloaderState value)
{
    downloaderStateIndex = value;
    PropertyChanged.raise(QStringLiteral("DownloaderStateIndex"));
}

void ControllerStatus::setDownloaderStateText(QString value)
{
    downloaderStateText = std::move(value);
    PropertyChanged.raise(QStringLiteral("DownloaderStateText"));
}

void ControllerStatus::setDownloaderStateProgress(qint32 value)
{
    // Stored as given, without a range check, and the downloader state stays as it was: setting
    // 100 does not end DOWNLOADING.
    downloaderStateProgress = value;
    PropertyChanged.raise(QStringLiteral("DownloaderStateProgress"));
}

bool ControllerStatus::IsPlayingInProgress() const
{
    using S = Common::ShadowPlayerState;
    return playerStateIndex == S::CONNECTING || playerStateIndex == S::BUFFERING || playerStateIndex == S::PLAYING;
}

bool ControllerStatus::IsRecordingInWait() const
{
    using S = Common::ShadowRecorderState;
    // RECORDANDCUT_WAIT gives true; once the state becomes RECORDANDCUT this gives false, while
    // IsRecordingInProgress stays true.
    return recorderStateIndex == S::RECORDANDCUT_WAIT || recorderStateIndex == S::CONTINUERECORDING_WAIT;
}

bool ControllerStatus::IsRecordingInProgress() const
{
    using S = Common::ShadowRecorderState;
    // Builds on the wait test, so a new waiting state added there counts as in progress here as
    // well.
    return IsRecordingInWait() || recorderStateIndex == S::RECORDANDCUT || recorderStateIndex == S::CONTINUERECORDING;
}

bool ControllerStatus::IsDownloadingInProgress() const
{
    // Looks at the state alone: INACTIVE with a progress of 40 is not a running download.
    return downloaderStateIndex == Common::ShadowDownloaderState::DOWNLOADING;
}

const Json::Contract<ControllerStatus>& ControllerStatus::contract()
{
    using T = ControllerStatus;
    using C = Json::Contract<T>;
    // Each entry is bound to a getter and setter, so values stored through the contract raise the
    // same events as calls from code, one per property and not one for the whole object. The
    // progress questions have no entry, as they follow from the states.
    static const C contract =
        C("ControllerStatus", "Corvane.Types.LivingItems")
            .members({
                C::text("AdditionalId", &T::AdditionalId, &T::setAdditionalId),
                C::text("ControllerId", &T::ControllerId, &T::setControllerId),
                C::int32("ControllerRevision", &T::ControllerRevision, &T::setControllerRevision),
                C::enumeration("ControllerStateIndex", &T::ControllerStateIndex, &T::setControllerStateIndex),
                C::text("ControllerStateText", &T::ControllerStateText, &T::setControllerStateText),
                C::enumeration("ControllerType", &T::ControllerType, &T::setControllerType),
                C::enumeration("DownloaderStateIndex", &T::DownloaderStateIndex, &T::setDownloaderStateIndex),
                C::int32("DownloaderStateProgress", &T::DownloaderStateProgress, &T::setDownloaderStateProgress),
                C::text("DownloaderStateText", &T::DownloaderStateText, &T::setDownloaderStateText),
                C::enumeration("MediaType", &T::MediaType, &T::setMediaType),
                C::enumeration("PlayerStateIndex", &T::PlayerStateIndex, &T::setPlayerStateIndex),
                C::text("PlayerStateText", &T::PlayerStateText, &T::setPlayerStateText),
                C::enumeration("RecorderStateIndex", &T::RecorderStateIndex, &T::setRecorderStateIndex),
                C::text("RecorderStateText", &T::RecorderStateText, &T::setRecorderStateText),
            });
    return contract;
}

} // namespace Corvane::Types::LivingItems
