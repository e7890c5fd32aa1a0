#pragma once

#include <QtGlobal>

// States of the four machines shown for a controller. They travel as numbers in the
// controller status JSON; each machine keeps its own range so states stay apart when
// shown together. A fixed underlying type lets a received value outside the named
// members be stored as it came.
namespace Corvane::Common {

enum class ControllerState : qint32 {
    NONE = 100,
    STOPPED = 101,
    STARTING = 102,
    STARTED = 103,
    STOPPING = 104,
    ERROR = 105,
    MANUAL = 106,
    TERMINATED = 107,
};

enum class ShadowPlayerState : qint32 {
    STOPPED = 200,
    CONNECTING = 201,
    BUFFERING = 202,
    PLAYING = 203,
    PAUSED = 204,
};

enum class ShadowRecorderState : qint32 {
    STOPPED = 300,
    CONNECTING = 301,
    IDLINGRECORDING = 302,
    RECORDANDCUT_WAIT = 303,
    CONTINUERECORDING_WAIT = 304,
    RECORDANDCUT = 305,
    CONTINUERECORDING = 306,
    TAGGING = 307,
};

enum class ShadowDownloaderState : qint32 {
    INACTIVE = 400,
    DOWNLOADING = 401,
    PAUSED = 402,
    CANCELED = 403,
    FINISHED = 404,
    ERROR = 405,
    TAGGING = 406,
};

// Recorder states in which a list item hides its record arrow.
enum class RecorderStatesForCollapsedRecordArrow : qint32 {
    STOPPED = 300,
};

// Recorder states in which a list item shows its record arrow (TAGGING is in neither set).
enum class RecorderStatesForVisibleRecordArrow : qint32 {
    CONNECTING = 301,
    IDLINGRECORDING = 302,
    RECORDANDCUT_WAIT = 303,
    CONTINUERECORDING_WAIT = 304,
    RECORDANDCUT = 305,
    CONTINUERECORDING = 306,
};

// Which part of a controller status changed.
enum class UpdateType : qint32 {
    ALL = 0,
    CONTROLLER = 1,
    PLAYER = 2,
    RECORDER = 3,
    DOWNLOADER = 4,
};

} // namespace Corvane::Common
