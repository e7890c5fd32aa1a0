/*
 * Turns a started reader into a running player stream: the reader's stream type picks the concrete
 * class, and the stream is handed out only once it has started on the reader's player channel, so
 * a caller gets either a started stream or null.
 */
#include "viewmodel/modules/playback/MediaStreamFactory.h"

#include "controller/stream/ReaderModule.h"
#include "viewmodel/modules/playback/RadioAacStream.h"
#include "viewmodel/modules/playback/RadioMp3Stream.h"

#include <algorithm>

namespace Corvane::ViewModel::Modules::Playback {

using Common::MediaStreamType;

std::shared_ptr<MediaStream>
MediaStreamFactory::GetMediaStreamByStreamType(const std::shared_ptr<::Corvane::Controller::Stream::ReaderModule>& reader)
{
    if (!reader)
        return nullptr;
    std::shared_ptr<MediaStream> stream;
    switch (reader->StreamType()) {
    case MediaStreamType::MP3: stream = std::make_shared<RadioMp3Stream>(); break;
    case MediaStreamType::AAC:
    case MediaStreamType::AACP: stream = std::make_shared<RadioAacStream>(); break;
    default: return nullptr;
    }
    // A negative value becomes 0 instead of wrapping to a huge unsigned number: -1 gives 0, which
    // as a sample rate is refused.
    const auto positive = [](int value) { return quint32(std::max(value, 0)); };
    if (!stream->StartMediaStreamSource(reader->PlayerChannel(), reader->IcyMetaint(), positive(reader->Id3BitRate()),
                                        positive(reader->Id3SampleRate()), positive(reader->Id3ChannelCount()),
                                        reader))
        return nullptr;
    return stream;
}

} // namespace Corvane::ViewModel::Modules::Playback
