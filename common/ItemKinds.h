#pragma once

#include <QtGlobal>

// Kinds of items, media and server records. Several travel as numbers in JSON.
namespace Corvane::Common {

enum class ControllerType : qint32 {
    UNKNOWN = 0,
    RADIO = 1,
    EPISODE = 2,
    LOCAL = 3,
};

enum class UnitType : qint32 {
    UNKNOWN = 0,
    RADIO = 1,
    EPISODE = 2,
    LOCAL = 3,
};

enum class FooterType : qint32 {
    UNKNOWN = 0,
    RADIO = 1,
    EPISODE = 2,
    LOCAL = 3,
};

enum class PlaybackType : qint32 {
    UNKNOWN = 0,
    RADIO = 1,
    EPISODE = 2,
    LOCAL = 3,
};

enum class ResourceType : qint32 {
    UNKNOWN = 0,
    RADIO = 1,
    EPISODE = 2,
    FOOTER = 3,
    LOCAL = 4,
};

enum class MediaType : qint32 {
    UNKNOWN = 0,
    AUDIO = 1,
    VIDEO = 2,
};

// Audio format of a radio stream.
enum class MediaStreamType : qint32 {
    UNKNOWN = 0,
    MP3 = 1,
    AAC = 2,
    AACP = 3,
    WMA = 4,
    MP4 = 5,
};

// Cut song, continuous recording, downloaded episode; there is no member 0.
enum class LocalFileType : qint32 {
    RADIO_CUT = 1,
    RADIO_CONTINUE = 2,
    EPISODE = 3,
};

enum class BroadcastType : qint32 {
    UNKNOWN = 0,
    DASHBOARD = 1,
    RADIO = 2,
    PODCAST = 3,
    EPISODE = 4,
    RECORD = 5,
    LOCAL = 6,
};

enum class HeaderGroupType : qint32 {
    HEADER_WITHOUT_LINE = 0,
    HEADER_WITH_BOTH_LINE = 1,
    HEADER_WITH_TOP_LINE = 2,
    HEADER_WITH_BOTTOM_LINE = 3,
    HEADER_WITH_EMPTY_SPACE = 4,
};

enum class ItemPositionInArray : qint32 {
    UNSET = 0,
    ALONE = 1,
    FIRST = 2,
    MIDDLE = 3,
    LAST = 4,
};

// Kind of a pushed server event; there is no member 0.
enum class XmppEventType : qint32 {
    UNKNOWN_EVENT = 1,
    BEGIN_EVENT = 2,
    END_EVENT = 3,
    REALIGNMENT_EVENT = 4,
    REPLACE_EVENT = 5,
    REFRESH_EVENT = 6,
};

} // namespace Corvane::Common
