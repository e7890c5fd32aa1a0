#pragma once

#include <QFile>

#include <memory>

namespace Corvane::Controller::Streaming {

// The open files of one recorder, shared by the ring recorder and the song cutter; each stays
// empty until its owner opens it. A file here is both the random-access handle and the stream
// over it.
//
// Threading: used only under the recorder's ring lock.
class StreamObjects {
public:
    StreamObjects() = default;

    // The ring file: every ring read and write goes through it.
    std::unique_ptr<QFile>& IdlingStream() { return idlingStream; }
    // The song file being cut.
    std::unique_ptr<QFile>& RealignmentStream() { return realignmentStream; }
    // The continuous recording file.
    std::unique_ptr<QFile>& ContinueStream() { return continueStream; }
    // The excerpt file of the silence search.
    std::unique_ptr<QFile>& SilenceStream() { return silenceStream; }

private:
    std::unique_ptr<QFile> idlingStream;
    std::unique_ptr<QFile> realignmentStream;
    std::unique_ptr<QFile> continueStream;
    std::unique_ptr<QFile> silenceStream;
};

} // namespace Corvane::Controller::Streaming
