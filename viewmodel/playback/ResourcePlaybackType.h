#pragma once

#include "common/ItemKinds.h"

namespace Corvane::ViewModel::Playback {

// Where the current playback was started from (a station page, an episode page, the footer, a
// local file), shared by the playback flows; the media keys and next/previous read it. Writing it
// announces nothing. UI thread only.
class ResourcePlaybackType {
public:
    Common::ResourceType PlaybackResourceType() const { return playbackResourceType; }
    void SetPlaybackResourceType(Common::ResourceType value) { playbackResourceType = value; }

private:
    Common::ResourceType playbackResourceType = Common::ResourceType::UNKNOWN;
};

} // namespace Corvane::ViewModel::Playback
