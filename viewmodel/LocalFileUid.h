#pragma once

#include "types/Local/BroadcastLocalFile.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"

#include <QString>

#include <memory>

namespace Corvane::ViewModel {

// The id a local file goes by for its controller, its status and the lists: its place (the
// recording or download folder kind) and its full name, so files of the same display name in
// two folders stay apart. Also the one reader and writer of the setting "LocalSingleFileEntity",
// the entity of the file that plays.
//
// Threading: no state; any thread (the setting serializes itself).
class LocalFileUid {
public:
    using Entity = std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity>;

    LocalFileUid() = delete;

    // placeType + "/" + fullName.
    static QString UidOf(const Types::Local::BroadcastLocalFile& file);
    // The file's uid; an entity without a full name keeps the fileUID it carries.
    static QString UidOf(const Types::Local::BroadcastLocalSingleFileEntity& entity);

    // The setting holds the entity's JSON; none stores the empty text.
    static void StoreEntity(const Entity& entity);
    // None for the empty text and for a text that does not read (logged). An entity stored
    // before the uid took the place in (its fileUID was the display name) comes back with
    // the uid of its file.
    static Entity ReadStoredEntity();
};

} // namespace Corvane::ViewModel
