/*
 * Builds the blocks of context menu entries from an item and its live status. The listening and
 * recording groups look up the state in constant tables whose rows pair a text with an action
 * name; the tile, dashboard and favourite groups choose by the item's own data. Entries are
 * appended to the caller's list, so the order of calls is the order in the menu. The action names
 * are plain strings that MenuFlyoutCommand::Run compares exactly, so a name must be changed in
 * both places together.
 */
#include "viewmodel/menus/MenuEntryGroups.h"

#include "common/ControllerStates.h"
#include "platform/package/ResourceMap.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/MenuFlyoutHelper.h"

#include <array>

namespace Corvane::ViewModel {

using Common::ShadowPlayerState;
using Common::ShadowRecorderState;

namespace {

// The state value that stands for "no live status" in the tables.
constexpr qint32 NoStatus = -1;

// A row of a state table: the states it covers (NoStatus among them or not) and its entries.
template <typename State> struct StateRow {
    // Plain numbers let NoStatus stand beside the enum values. State is used by no member; it only
    // keeps player rows and recorder rows apart as types.
    std::initializer_list<qint32> states;
    std::initializer_list<std::pair<const char*, const char*>> entries;
};

// Returns a pointer into the table itself, not a copy, which lets PodcastListening recognise a row
// by its address. The first row that covers the state wins, and null means that the group adds
// nothing.
template <typename State, std::size_t N>
const StateRow<State>* rowFor(const std::array<StateRow<State>, N>& table, qint32 state)
{
    for (const auto& row : table) {
        for (const qint32 covered : row.states) {
            if (covered == state)
                return &row;
        }
    }
    return nullptr;
}

QString text(const char* key) { return Platform::ResourceMap::strings().getString(QString::fromLatin1(key)); }

// A station without status gets the same entry as a stopped one. PAUSED changes only the text: its
// action is still StartRadioListen, so continuing takes the same path as starting.
const std::array<StateRow<ShadowPlayerState>, 3> RadioListeningTable{{
    {{NoStatus, qint32(ShadowPlayerState::STOPPED)}, {{"contextMenuStartListen", "StartRadioListen"}}},
    {{qint32(ShadowPlayerState::CONNECTING), qint32(ShadowPlayerState::BUFFERING), qint32(ShadowPlayerState::PLAYING)},
     {{"contextMenuStopListen", "StopRadioListen"}}},
    {{qint32(ShadowPlayerState::PAUSED)}, {{"contextMenuContinueListen", "StartRadioListen"}}},
}};

// The idle row gives two entries and the busy row one. For example, IDLINGRECORDING offers both
// ways to record, while RECORDANDCUT offers only the stop. A state in neither row adds no entry.
// "RecordRadioCountinue" has to keep this spelling, because the command compares the same string.
const std::array<StateRow<ShadowRecorderState>, 2> RadioRecordingTable{{
    {{NoStatus, qint32(ShadowRecorderState::STOPPED), qint32(ShadowRecorderState::IDLINGRECORDING)},
     {{"contextMenuRecordAndCutSongs", "RecordRadioApart"}, {"contextMenuRecordContinuously", "RecordRadioCountinue"}}},
    {{qint32(ShadowRecorderState::CONNECTING), qint32(ShadowRecorderState::RECORDANDCUT_WAIT),
      qint32(ShadowRecorderState::CONTINUERECORDING_WAIT), qint32(ShadowRecorderState::RECORDANDCUT),
      qint32(ShadowRecorderState::CONTINUERECORDING)},
     {{"contextMenuStopRecording", "StopRadioRecording"}}},
}};

// The start row's text is chosen by the latest episode's media type.
const std::array<StateRow<ShadowPlayerState>, 3> PodcastListeningTable{{
    {{NoStatus, qint32(ShadowPlayerState::STOPPED)}, {{"Start Listen", "StartPodcastListen"}}},
    {{qint32(ShadowPlayerState::CONNECTING), qint32(ShadowPlayerState::BUFFERING), qint32(ShadowPlayerState::PLAYING)},
     {{"Stop Listen", "StopPodcastListen"}}},
    {{qint32(ShadowPlayerState::PAUSED)}, {{"Continue Listen", "StartPodcastListen"}}},
}};

// A missing status becomes -1, which the tables list next to STOPPED. This works only while no
// state of the enums has that value itself.
qint32 playerState(const MenuEntryGroups::Status& status)
{
    return status ? qint32(status->PlayerStateIndex()) : NoStatus;
}

} // namespace

void MenuEntryGroups::Fixed(Entries& entries, const Item& item, const char* key, const char* action)
{
    // No page menu has more entries than this: one allocation per menu.
    entries.reserve(6);
    entries << MenuFlyoutHelper::CreateItem(text(key), QString::fromLatin1(action), item);
}

void MenuEntryGroups::RadioListening(Entries& entries, const Item& item, const Status& status)
{
    // A player state that the table does not cover gives no row, and the menu simply lacks the
    // listening entry.
    if (const auto* row = rowFor(RadioListeningTable, playerState(status))) {
        for (const auto& [key, action] : row->entries)
            Fixed(entries, item, key, action);
    }
}

void MenuEntryGroups::RadioRecording(Entries& entries, const Item& item, const Status& status)
{
    // Recording reads the recorder state, which is separate from the player state, so a station
    // can offer to stop listening and to start recording in the same menu.
    const qint32 state = status ? qint32(status->RecorderStateIndex()) : NoStatus;
    if (const auto* row = rowFor(RadioRecordingTable, state)) {
        for (const auto& [key, action] : row->entries)
            Fixed(entries, item, key, action);
    }
}

void MenuEntryGroups::PodcastListening(Entries& entries, const Item& item, const Status& status)
{
    const auto* row = rowFor(PodcastListeningTable, playerState(status));
    if (!row)
        return;
    // Only the first entry of the row is read, so each row of this table needs exactly one.
    const auto& [fixedText, action] = *row->entries.begin();
    QString shown = QString::fromLatin1(fixedText);
    // The start row is recognised by its position. It must stay first in the table, or the media
    // type would change the text of another state.
    if (row == &PodcastListeningTable[0]) {
        const auto* podcast = dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item.get());
        // Without a latest episode nothing says it is a video: listening is the default.
        const bool audio = !podcast || !podcast->latestEpisode || podcast->latestEpisode->mediaType == u"audio";
        // For example, a latest episode with the media type "video" gives "Start Watching". So
        // does every value other than "audio", an empty one included. The action stays the same
        // for both texts.
        shown = audio ? QStringLiteral("Start Listen") : QStringLiteral("Start Watching");
    }
    // The text is already final here, so the entry is created directly and not through Fixed,
    // which would look it up as a string key.
    entries << MenuFlyoutHelper::CreateItem(shown, QString::fromLatin1(action), item);
}

void MenuEntryGroups::SecondaryTile(Entries& entries, const Item& item, const MenuSources& sources)
{
    // The id of the tile is the station's streamUID or the podcast's podcastUID, and the flag
    // remembers which pair of actions fits.
    QString tileId;
    bool station = false;
    if (const auto* radio = dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item.get())) {
        if (!radio->stream)
            return;
        tileId = radio->stream->streamUID;
        station = true;
    } else if (const auto* podcast = dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(
                   item.get())) {
        if (!podcast->podcast)
            return;
        tileId = podcast->podcast->podcastUID;
    } else {
        return;
    }
    // Without an isTilePinned callback the tile counts as not pinned, and the menu offers to pin
    // it.
    if (sources.isTilePinned && sources.isTilePinned(tileId))
        Fixed(entries, item, "contextMenuUnpinTile", station ? "UnpinRadioItem" : "UnpinPodcastItem");
    else
        Fixed(entries, item, "contextMenuPinTile", station ? "PinRadioItem" : "PinPodcastItem");
}

void MenuEntryGroups::HomePin(Entries& entries, const Item& item)
{
    // Any value besides 0 and 1 adds no entry. The item is read without a check, so callers must
    // pass one that is not null.
    if (item->isPinned == 1)
        Fixed(entries, item, "contextMenuUnpinFromCorvaneHome", "UnpinFromHome");
    else if (item->isPinned == 0)
        Fixed(entries, item, "contextMenuPinCorvaneHome", "PinToHome");
}

void MenuEntryGroups::Favour(Entries& entries, const Item& item, const char* favourAction, const char* unfavourAction)
{
    // The entry offers the opposite of the present state: isFavorite 1 gives the unfavour action,
    // 0 the favour action, and other values give no entry.
    if (item->isFavorite == 1)
        Fixed(entries, item, "contextMenuUnfavor", unfavourAction);
    else if (item->isFavorite == 0)
        Fixed(entries, item, "contextMenuFavor", favourAction);
}

} // namespace Corvane::ViewModel
