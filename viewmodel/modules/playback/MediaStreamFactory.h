#pragma once

#include <memory>

namespace Corvane::Controller::Stream {
class ReaderModule;
}

namespace Corvane::ViewModel::Modules::Playback {

class MediaStream;

// Picks the player's stream for a started reader by its stream type: MP3 gives an MP3 stream,
// AAC and AAC+ an AAC one, each started on the reader's player channel with its metaint and
// sound parameters. Null for any other type, a reader without a channel, and a stream that
// cannot start (a sample rate or channel count of 0).
class MediaStreamFactory {
public:
    static std::shared_ptr<MediaStream>
    GetMediaStreamByStreamType(const std::shared_ptr<::Corvane::Controller::Stream::ReaderModule>& reader);
};

} // namespace Corvane::ViewModel::Modules::Playback
