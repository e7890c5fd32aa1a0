/*
 * Numbers what can be asked for (requests, HTTP calls, commands, dialogs) and how sign-in ends.
 * Where an enum has UNKNOWN it sits at zero, so a zero-initialized value asks for nothing; the
 * others start with a real member such as GET or ANONYMOUS.
 */
#pragma once

#include <QtGlobal>

// Requests, commands and their results.
namespace Corvane::Common {

// Favor, pin and navigate come as separate members for each direction, so a handler needs no extra
// flag.
enum class RequestType : qint32 {
    UNKNOWN = 0,
    BACK = 1,
    REFRESH = 2,
    NAVIGATE_NEXT = 3,
    NAVIGATE_PREVIOUS = 4,
    FAVOR = 5,
    UNFAVOR = 6,
    SET_LIST_AS_FAVOR = 7,
    SET_LIST_AS_UNFAVOR = 8,
    PIN_TO_HOME = 9,
    UNPIN_FROM_HOME = 10,
    PIN_TO_HOME_ALL_PAGE = 11,
    UNPIN_FROM_HOME_ALL_PAGE = 12,
    UPDATE_STATE = 13,
    UPDATE_RECORDING = 14,
    SPAWN_VIEW = 15,
    GET_RADIO_VIEW = 16,
    GET_EPISODE_VIEW = 17,
    GET_PODCAST_VIEW = 18,
};

// Regular requests can be frozen; service requests always go out.
enum class HttpRequestSpace : qint32 {
    REGULAR = 0,
    SERVICE = 1,
};

enum class HttpRequestType : qint32 {
    GET = 0,
    POST = 1,
};

enum class AuthenticationType : qint32 {
    ANONYMOUS = 0,
    TEMPORARY = 1,
    PERMANENT = 2,
};

// Only the anonymous sign-in has a failure member; there is none for a failed user sign-in.
enum class SignInTypeResult : qint32 {
    SIGN_IN_ANONYMOUS_SUCCESS = 0,
    SIGN_IN_ANONYMOUS_FAILED = 1,
    SIGN_IN_USER_SUCCESS = 2,
};

// Why a session start runs.
enum class AppStartTrigger : qint32 {
    DEFAULT = 0,
    REDISCOVERY = 1,
    INTERNET = 2,
    SIGNIN = 3,
};

// The command enums share names but not numbers: PAUSE is 3 here and for downloads, while 2 is
// STOP here and CANCEL there. Convert by name, not by cast.
enum class PlaybackCommand : qint32 {
    UNKNOWN = 0,
    PLAY = 1,
    STOP = 2,
    PAUSE = 3,
    PREV = 4,
    NEXT = 5,
};

enum class RecordingCommand : qint32 {
    UNKNOWN = 0,
    RECORD = 1,
    STOP = 2,
};

enum class DownloadCommand : qint32 {
    UNKNOWN = 0,
    DOWNLOAD = 1,
    CANCEL = 2,
    PAUSE = 3,
    STICK = 4,
};

// The value 1 is not used.
enum class DialogType : qint32 {
    // Zero is a real dialog, so a zero-initialized value reads as UPDATE.
    UPDATE = 0,
    ADDITIONAL_DIALOG = 2,
    CONTEXT_MENU = 3,
    DASHBOARD_INFO = 4,
    FOOTER_INFO = 5,
    APP_AD_INFO = 6,
    MUSIC_ZOOM_INFO = 7,
};

} // namespace Corvane::Common
