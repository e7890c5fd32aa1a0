/*
 * Spells each command word once, as a compile-time Latin-1 view of a string literal, so code that
 * writes a word and code that compares it can use the same text. Nothing here holds state or needs
 * setting up. The words follow no single pattern of underscores or endings, so a word cannot be
 * worked out from its constant's name. Several words contain another one, so they have to be
 * compared whole.
 */
#pragma once

#include <QLatin1String>

namespace Corvane::Common {

// Command words of the shared vocabulary. Only AppState (key) and ForegroundAppActive
// (value) are stored by this app; the other words are declared for the vocabulary.
class CommandConstants final {
public:
    // The class is only a scope for static members, so no object of it can be made.
    CommandConstants() = delete;

    // The word ends in "suspend", unlike "app_resumed" and "app_started" beside it.
    static constexpr QLatin1String AppSuspended{"app_suspend"};
    static constexpr QLatin1String AppResumed{"app_resumed"};
    static constexpr QLatin1String AppStarting{"app_starting"};
    static constexpr QLatin1String AppStarted{"app_started"};
    // Stored as a key, so another spelling would no longer find a value saved under this one.
    static constexpr QLatin1String AppState{"appstate"};
    // Capitalized, unlike the command words; a QLatin1String compares case-sensitively by default,
    // so "active" would not match.
    static constexpr QLatin1String ForegroundAppActive{"Active"};
    static constexpr QLatin1String ForegroundAppSuspended{"Suspended"};
    static constexpr QLatin1String DisposeTask{"disposetask"};
    static constexpr QLatin1String IsBackgroundReady{"isbackgroundready"};
    static constexpr QLatin1String YesBackgroundIsReady{"yesbackgroundisready"};
    static constexpr QLatin1String ForegroundNotifyThatRediscoveryCommandWasFound{
        "foreground_notify_that_rediscovery_command_was_found"};
    static constexpr QLatin1String BackgroundNotifyThatRediscoveryCommandWasFound{
        "background_notify_that_rediscovery_command_was_found"};
    static constexpr QLatin1String ForegroundAskBackgroundAboutRediscoveryAction{
        "foreground_ask_background_about_rediscovery_action"};
    static constexpr QLatin1String ForegroundAskBackgroundAboutNewSession{
        "foreground_ask_background_about_new_session"};
    // Compare the whole word: "activate" alone is also found inside "deactivate_online_mode", the
    // word of the constant below.
    static constexpr QLatin1String ActivateOfflineMode{"activate_offline_mode"};
    // The word is "deactivate_online_mode" on purpose: it is the shared word.
    static constexpr QLatin1String ActivateOnlineMode{"deactivate_online_mode"};
    static constexpr QLatin1String StartNewSession{"startnewsession"};
    static constexpr QLatin1String NewSessionStarted{"newsessionstarted"};
    static constexpr QLatin1String NewSessionNotStarted{"newsessionnotstarted"};
    static constexpr QLatin1String AskSessionData{"asksessiondata"};
    static constexpr QLatin1String ReturnSessionData{"returnsessiondata"};
    static constexpr QLatin1String ControllerActions{"controlleractions"};
    // Also the tail of "firstloginautherror", so a test with endsWith or contains would take the
    // one for the other.
    static constexpr QLatin1String LoginAuthError{"loginautherror"};
    static constexpr QLatin1String FirstLoginAuthError{"firstloginautherror"};
    static constexpr QLatin1String StartPlayRadio{"startplayradio"};
    static constexpr QLatin1String StopPlayRadio{"stopplayradio"};
    static constexpr QLatin1String StartPlayEpisode{"start_play_episode"};
    static constexpr QLatin1String StopPlayEpisode{"stop_play_episode"};
    static constexpr QLatin1String StartPlayLocal{"start_play_local"};
    static constexpr QLatin1String StopPlayLocal{"stop_play_local"};
    static constexpr QLatin1String StartContinueRadioRecord{"start_continue_radio_record"};
    static constexpr QLatin1String StartCutRadioRecord{"start_cut_radio_record"};
    static constexpr QLatin1String StopRecord{"stoprecord"};
    static constexpr QLatin1String NotifyAboutRecordingEnd{"notify_about_recording_end"};
    static constexpr QLatin1String NotifyAboutDownloadingEnd{"notify_about_downloading_end"};
    static constexpr QLatin1String NotifyAboutRadioRefreshNeeded{"notify_about_radio_refresh_needed"};
    static constexpr QLatin1String StartDownload{"startdownload"};
    static constexpr QLatin1String StopDownload{"stopdownload"};
    // Also the tail of "updateitemrecordstate", so only a whole comparison tells the two apart.
    static constexpr QLatin1String RecordState{"recordstate"};
    static constexpr QLatin1String LivingPlayerState{"living_player_state"};
    static constexpr QLatin1String LivingRecorderState{"living_recorder_state"};
    static constexpr QLatin1String UpdateBroadcastStreamItem{"updatebroadcaststreamitem"};
    static constexpr QLatin1String XmppOtherMessages{"xmppothermessages"};
    static constexpr QLatin1String UpdateItemRecordState{"updateitemrecordstate"};
    // Both "player_controller_state" and "recorder_controller_state" end in this word, while
    // "controllers_states" is a separate word with two plurals.
    static constexpr QLatin1String ControllerState{"controller_state"};
    static constexpr QLatin1String ControllersStates{"controllers_states"};
    static constexpr QLatin1String PlayerControllerState{"player_controller_state"};
    static constexpr QLatin1String RecorderControllerState{"recorder_controller_state"};
    static constexpr QLatin1String PlaybackController{"playback_controller"};
    // This word and the next have an underscore after "xmpp"; "xmppothermessages" has none, so
    // "xmpp_" is not a prefix common to the three.
    static constexpr QLatin1String XmppReplaceItem{"xmpp_replace_item"};
    static constexpr QLatin1String XmppRefreshResource{"xmpp_refresh_resource"};
};

} // namespace Corvane::Common
