#pragma once

#include "tests/support/IcecastServer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace Corvane::Tests {

class DesktopPeers;

// What the recording and download tests add to the desktop peers: a second station beside the
// demo's MP3 one, an icecast2 mount of AAC (ADTS at 128 kbit/s, 44.1 kHz stereo, made by ffmpeg
// at start and looped by our own source client), and the views a tile launch asks for, so that
// the app opens either station's page and the demo podcast's page by their ids.
class RecordingPeers {
public:
    static constexpr const char* kAacStation = "demo-aac";
    static constexpr const char* kAacName = "Corvane AAC Radio";
    static constexpr const char* kMp3Station = "demo";
    static constexpr const char* kPodcast = "field-notes";

    // Starts the mount and answers the views and the AAC station's mirror list on the peers'
    // catalogue server; false with the reason when the mount does not come up.
    bool start(DesktopPeers& peers, QString* error);
    // The AAC mount's bytes per second of audio, as its frames count them.
    qint64 bytesPerSecond() const { return m_bytesPerSecond; }

private:
    QTemporaryDir m_media;
    std::unique_ptr<IcecastServer> m_radio;
    qint64 m_bytesPerSecond = 0;
};

} // namespace Corvane::Tests
