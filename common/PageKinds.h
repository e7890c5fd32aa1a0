/*
 * Numbers the pages, unit places, icons, width classes and view states of the user interface. The
 * values are plain indexes local to each enum, and zero is a real choice in several of them, not a
 * marker for "unset".
 */
#pragma once

#include <QtGlobal>

// Pages, layout classes and view states.
namespace Corvane::Common {

// The value 14 is not used.
enum class ActivePageName : qint32 {
    NONE = 0,
    MAIN = 1,
    DASHBOARD = 2,
    RADIO = 3,
    PODCAST = 4,
    SINGLE_RADIO = 5,
    EPISODE = 6,
    RECORD = 7,
    SINGLE_LOCAL = 8,
    ADPAGE = 9,
    SETTING = 10,
    DEBUG = 11,
    REGISTER = 12,
    SIGNIN = 13,
    TOSPAGE = 15,
    PROFILE = 16,
};

// Not interchangeable with VideoBoxSpace: FOOTER is 2 in both, but 0 is PLAYING here and EPISODE
// there.
enum class UnitLocation : qint32 {
    PLAYING = 0,
    HEADER = 1,
    FOOTER = 2,
};

// There is no member 0.
enum class PlaybackCentralIcon : qint32 {
    PLAY = 1,
    STOP = 2,
    PAUSE = 3,
    INPROGRESS = 4,
};

// Window-width classes, widest first.
enum class SizeRanges : qint32 {
    // A smaller number means a wider window, so comparing the values runs opposite to comparing
    // widths.
    EQUAL_OR_MORE_THEN_900 = 0,
    EQUAL_OR_MORE_THEN_720 = 1,
    EQUAL_OR_MORE_THEN_548 = 2,
    EQUAL_OR_MORE_THEN_0 = 3,
};

enum class PageToolBarSizes : qint32 {
    ToolBar_Desktop_Size_Small = 0,
    ToolBar_Desktop_Size_Big = 1,
    ToolBar_Phone_Size_Small = 2,
};

// The value is a step index, not the figure in the name: State75 is 3.
enum class ContentStates : qint32 {
    State0 = 0,
    State25 = 1,
    State50 = 2,
    State75 = 3,
    State100 = 4,
};

enum class VideoBoxSpace : qint32 {
    EPISODE = 0,
    LOCAL = 1,
    FOOTER = 2,
};

enum class RepeatState : qint32 {
    OFF = 0,
    CURRENT = 1,
    ALL = 2,
};

} // namespace Corvane::Common
