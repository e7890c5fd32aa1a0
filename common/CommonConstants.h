/*
 * Holds the fixed texts, waits and glyphs that other code compares, joins or shows, grouped by
 * use. All are compile-time constants without state, so no order of calls matters. The text is
 * what counts when a value is stored or exchanged, and it often differs from the constant's name.
 * Some texts are the beginning of others, and some paths differ only in their slashes, so the
 * exact form matters wherever they are matched or joined.
 */
#pragma once

#include <QChar>
#include <QLatin1String>
#include <QtGlobal>

namespace Corvane::Common {

// Shared texts and numbers. Constant-initialized, so they are safe to use from other
// static initializers; a QLatin1String converts implicitly to QString where one is needed.
class CommonConstants final {
public:
    // Only static members, so there is nothing to construct.
    CommonConstants() = delete;

    // Device families, as the platform names them.
    static constexpr QLatin1String DEVICE_FAMILY_MOBILE{"Windows.Mobile"};
    // The settings keep the device family as text, so a changed spelling would no longer match a
    // value saved earlier. There is one text for each DeviceFamily enumerator, but in another
    // order, so the enum's number cannot serve as an index into this list.
    static constexpr QLatin1String DEVICE_FAMILY_DESKTOP{"Windows.Desktop"};
    static constexpr QLatin1String DEVICE_FAMILY_IOT{"Windows.IoT"};
    static constexpr QLatin1String DEVICE_FAMILY_XBOX{"Windows.Xbox"};
    // Unknown has a text of its own, so it can be told from an empty value.
    static constexpr QLatin1String DEVICE_FAMILY_UNKNOWN{"Windows.Unknown"};
    static constexpr QLatin1String DEVICE_FAMILY_TABLET{"Windows.Tablet"};
    static constexpr QLatin1String DEVICE_FAMILY_SURFACEHUB{"Windows.SurfaceHub"};

    // Pages of the main frame.
    static constexpr QLatin1String DASHBOARD_PAGE{"dashboardPage"};
    static constexpr QLatin1String RARIO_PAGE{"radioPage"};
    static constexpr QLatin1String SINGLE_RADIO_PAGE{"singleRadioPage"};
    static constexpr QLatin1String PODCAST_PAGE{"podcastPage"};
    static constexpr QLatin1String EPISODE_PAGE{"episodePage"};
    static constexpr QLatin1String RECORD_PAGE{"recordPage"};
    // The value is "singleLocalPage", not "localPage", so page names cannot be built from the
    // constants' names.
    static constexpr QLatin1String LOCAL_PAGE{"singleLocalPage"};

    // Podcast filter values and media kinds.
    static constexpr QLatin1String PODCAST_MEDIA_TYPE_ALL{"all"};
    static constexpr QLatin1String PODCAST_MEDIA_TYPE_AUDIO{"audio"};
    static constexpr QLatin1String PODCAST_MEDIA_TYPE_VIDEO{"video"};

    // Values of the layout setting.
    static constexpr QLatin1String LAYOUT_SMALL_TILES{"SmallTiles"};
    static constexpr QLatin1String LAYOUT_SPACED_TILES{"SpacedTiles"};
    static constexpr QLatin1String LAYOUT_LARGE_TILES{"LargeTiles"};
    static constexpr QLatin1String LAYOUT_LIST{"List"};

    // Skin names.
    static constexpr QLatin1String THEME_STYLE_LIGHT{"Light"};
    static constexpr QLatin1String THEME_STYLE_DARK{"Dark"};
    static constexpr QLatin1String THEME_STYLE_TESSARO{"Tessaro"};

    // Markers in the names of temporary and unfinished files, stored in Base64 form.
    static constexpr QLatin1String MP3_BASE64{"bXAz"};
    // Also the first four characters of AACP_BASE64, just as the MP3 and MP4 markers begin their
    // downloading forms. Code that searches a name for a marker has to try the longer one first.
    static constexpr QLatin1String AAC_BASE64{"YWFj"};
    // The trailing "==" is Base64 padding and part of the marker. Base64 is case-sensitive too, so
    // changing the case of a name would destroy the marker.
    static constexpr QLatin1String AACP_BASE64{"YWFjcA=="};
    static constexpr QLatin1String WAV_BASE64{"d2F2"};
    static constexpr QLatin1String MP4_BASE64{"bXA0"};
    static constexpr QLatin1String IDLING_BASE64{"aWRsaW5n"};
    static constexpr QLatin1String MP3_DOWNLOADING_BASE64{"bXAzZG93bmxvYWRpbmc="};
    static constexpr QLatin1String MP4_DOWNLOADING_BASE64{"bXA0ZG93bmxvYWRpbmc="};
    // In Base64 form like the others, though its name lacks the suffix.
    static constexpr QLatin1String ID3_TAGGING{"aWQzdGFnZ2luZw=="};

    // Cutting.
    static constexpr QLatin1String CUT_RECORD_NOTIFYER{"CUT_RECORD_NOTIFYER"};
    static constexpr QLatin1String CONTINUE_RECORD_NOTIFYER{"CONTINUE_RECORD_NOTIFYER"};
    // Seconds by which the ring arithmetic steps back from a stream position.
    static constexpr qint32 ARREAGE_LENGTH_IN_SECONDS = 5;

    // Home paths of the server's radio, podcast and recordings views.
    static constexpr QLatin1String PODCAST_CORE_PATH{"broadcast/podcast/browse/HomeView/"};
    static constexpr QLatin1String RADIO_CORE_PATH{"broadcast/radio/browse/HomeView/"};
    // Has no slash at the end, unlike RECORD_CORE_PATH_SLASH, so a further segment needs one put
    // in between. It also begins with the whole of RADIO_CORE_PATH, so a prefix test for radio
    // matches recordings as well; test for recordings first.
    static constexpr QLatin1String RECORD_CORE_PATH{"broadcast/radio/browse/HomeView/recording"};
    // The _SLASH forms begin with a slash and suit a base without one at its end: "host" +
    // "/broadcast/..." joins cleanly, while "host/" would give two slashes.
    static constexpr QLatin1String PODCAST_CORE_PATH_SLASH{"/broadcast/podcast/browse/HomeView/"};
    static constexpr QLatin1String RADIO_CORE_PATH_SLASH{"/broadcast/radio/browse/HomeView/"};
    static constexpr QLatin1String RECORD_CORE_PATH_SLASH{"/broadcast/radio/browse/HomeView/recording/"};

    // Waits in milliseconds.
    static constexpr qint32 LOADING_BUFFER_MOBILE_PAUSE = 2000;
    // Half the mobile wait: 1000 ms against 2000 ms.
    static constexpr qint32 LOADING_BUFFER_DESKTOP_PAUSE = 1000;
    // The number is part of the name here and in the next constant, so another wait needs a new
    // constant and not a new value.
    static constexpr qint32 DEFAULT_PAUSE_100 = 100;
    static constexpr qint32 DEFAULT_PAUSE_50 = 50;
    static constexpr qint32 TIMEOUT_FOR_DOUBLE_TAPPED = 300;

    // Private-use glyphs of the symbol icon font for the playback buttons.
    static constexpr QChar PLAY_SYMBOL{u'\uE768'};
    // Each glyph is a single UTF-16 unit, which is why a QChar can hold it. Private-use codes have
    // no standard shape, so a text font may show an empty box or something else.
    static constexpr QChar PAUSE_SYMBOL{u'\uE769'};
    static constexpr QChar STOP_SYMBOL{u'\uE71A'};
    static constexpr QChar UNMUTE_SYMBOL{u'\uE767'};
    static constexpr QChar MUTE_SYMBOL{u'\uE74F'};
    static constexpr QChar LOADING_SYMBOL{u'\uE895'};

    // Status classes of a stream answer.
    static constexpr QLatin1String HTTP_STATUS_200{"200"};
    // Stands for a group of codes and contains a letter, so it neither converts to a number nor
    // equals a real code such as "302".
    static constexpr QLatin1String HTTP_STATUS_30X{"30X"};

    // State texts of a controller status, one per named state.
    static constexpr QLatin1String CONTROLLER_STOPPED_STATE{"CONTROLLER_STOPPED"};
    static constexpr QLatin1String CONTROLLER_STARTING_STATE{"CONTROLLER_STARTING"};
    static constexpr QLatin1String CONTROLLER_STARTED_STATE{"CONTROLLER_STARTED"};
    static constexpr QLatin1String CONTROLLER_STOPPING_STATE{"CONTROLLER_STOPPING"};
    static constexpr QLatin1String CONTROLLER_ERROR_STATE{"CONTROLLER_ERROR"};
    static constexpr QLatin1String CONTROLLER_MANUAL_STATE{"CONTROLLER_MANUAL"};

    // The prefix keeps equal states of different parts apart: "PLAYER_STOPPED" and
    // "RECORDER_STOPPED" are different texts.
    static constexpr QLatin1String PLAYER_STOPPED_STATE{"PLAYER_STOPPED"};
    static constexpr QLatin1String PLAYER_CONNECTING_STATE{"PLAYER_CONNECTING"};
    static constexpr QLatin1String PLAYER_BUFFERING_STATE{"PLAYER_BUFFERING"};
    static constexpr QLatin1String PLAYER_PLAYING_STATE{"PLAYER_PLAYING"};
    static constexpr QLatin1String PLAYER_PAUSED_STATE{"PLAYER_PAUSED"};

    static constexpr QLatin1String RECORDER_STOPPED_STATE{"RECORDER_STOPPED"};
    static constexpr QLatin1String RECORDER_CONNECTING_STATE{"RECORDER_CONNECTING"};
    static constexpr QLatin1String RECORDER_IDLINGRECORDING_STATE{"RECORDER_IDLINGRECORDING"};
    // Begins with the whole of "RECORDER_RECORDANDCUT", and the continue pair is built the same
    // way, so a startsWith test for the running state would accept the waiting one too.
    static constexpr QLatin1String RECORDER_RECORDANDCUT_WAIT_STATE{"RECORDER_RECORDANDCUT_WAIT"};
    static constexpr QLatin1String RECORDER_CONTINUERECORDING_WAIT_STATE{"RECORDER_CONTINUERECORDING_WAIT"};
    static constexpr QLatin1String RECORDER_RECORDANDCUT_STATE{"RECORDER_RECORDANDCUT"};
    static constexpr QLatin1String RECORDER_CONTINUERECORDING_STATE{"RECORDER_CONTINUERECORDING"};

    // A separate text from "DOWNLOADER_STOPPED", so a check for one does not cover the other.
    static constexpr QLatin1String DOWNLOADER_INACTIVE_STATE{"DOWNLOADER_INACTIVE"};
    static constexpr QLatin1String DOWNLOADER_DOWNLOADING_STATE{"DOWNLOADER_DOWNLOADING"};
    static constexpr QLatin1String DOWNLOADER_PAUSED_STATE{"DOWNLOADER_PAUSED"};
    // Goes with the CANCELED state.
    static constexpr QLatin1String DOWNLOADER_STOPPED_STATE{"DOWNLOADER_STOPPED"};
    static constexpr QLatin1String DOWNLOADER_FINISHED_STATE{"DOWNLOADER_FINISHED"};
    static constexpr QLatin1String DOWNLOADER_ERROR_STATE{"DOWNLOADER_ERROR"};

    // View type names that the server's answers carry.
    static constexpr QLatin1String DASHBOARD_START_VIEW{"jData.dashboard.StartView"};
    // Differs from RADIO_FAVORITE_LIST_VIEW by a single "s", "FavoritesListView" against
    // "FavoriteListView"; they are two type names and cannot stand in for each other.
    static constexpr QLatin1String FAVORITES_LIST_VIEW{"jData.broadcast.radio.FavoritesListView"};
    static constexpr QLatin1String RADIO_HOME_LIST_VIEW{"jData.broadcast.radio.HomeListView"};
    static constexpr QLatin1String RADIO_BROWSE_LIST_VIEW{"jData.broadcast.radio.BrowseListView"};
    // Ends in "Entity", and EPISODE_DOWNLOAD_VIEW in "EpisodeDownload", so a test for the ending
    // "View" would miss both.
    static constexpr QLatin1String RADIO_SINGLE_STATION_ENTITY{"jData.broadcast.radio.SingleStationEntity"};
    static constexpr QLatin1String RADIO_FAVORITE_LIST_VIEW{"jData.broadcast.radio.FavoriteListView"};
    static constexpr QLatin1String RADIO_SEARCH_LIST_VIEW{"jData.broadcast.radio.SearchListView"};
    static constexpr QLatin1String PODCAST_BROWSE_LIST_VIEW{"jData.broadcast.podcast.BrowseListView"};
    // The type name is "PodcastDetailView"; the words BROWSE_LIST occur only in the constant's
    // name.
    static constexpr QLatin1String PODCAST_BROWSE_LIST_DETAIL_VIEW{"jData.broadcast.podcast.PodcastDetailView"};
    static constexpr QLatin1String PODCAST_SINGLE_PODCAST_VIEW{"jData.broadcast.podcast.SinglePodcastView"};
    static constexpr QLatin1String EPISODE_LIST_VIEW{"jData.broadcast.podcast.EpisodeListView"};
    static constexpr QLatin1String EPISODE_SINGLE_EPISODE_VIEW{"jData.broadcast.podcast.SingleEpisodeView"};
    static constexpr QLatin1String EPISODE_DOWNLOAD_VIEW{"jData.broadcast.podcast.EpisodeDownload"};
    static constexpr QLatin1String RADIO_RECORDING_LIST_VIEW{"jData.broadcast.radio.RecordingListView"};

    // Name of the single-instance lock.
    static constexpr QLatin1String MUTEX_NAME{"corvane-metro-cs-0536ad6c-f761-438e-b0ad-949c9f65f728"};
    // The platform's code for an unavailable RPC server.
    static constexpr qint32 RPC_S_SERVER_UNAVAILABLE = -2147023174;
};

} // namespace Corvane::Common
