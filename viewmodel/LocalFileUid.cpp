/*
 * Forms the uid of a local file and carries the entity of the playing file to and from a setting
 * as JSON. Reading recomputes the uid instead of relying on the stored one.
 */
#include "viewmodel/LocalFileUid.h"

#include "common/json/ObjectConverter.h"
#include "common/settings/ApplicationSettings.h"

namespace Corvane::ViewModel {

QString LocalFileUid::UidOf(const Types::Local::BroadcastLocalFile& file)
{
    return file.placeType + u'/' + file.fullName;
}

QString LocalFileUid::UidOf(const Types::Local::BroadcastLocalSingleFileEntity& entity)
{
    if (!entity.file)
        return QString();
    // Without a full name the built uid would be the place and a slash alone, equal for all such
    // files in one place.
    return entity.file->fullName.isEmpty() ? entity.file->fileUID : UidOf(*entity.file);
}

void LocalFileUid::StoreEntity(const Entity& entity)
{
    Common::ApplicationSettings::SetLocalSingleFileEntity(Common::ObjectConverter::Serialize(entity));
}

LocalFileUid::Entity LocalFileUid::ReadStoredEntity()
{
    auto entity = Common::ObjectConverter::Deserialize<Types::Local::BroadcastLocalSingleFileEntity>(
        Common::ApplicationSettings::LocalSingleFileEntity());
    // For a file with an empty full name UidOf returns the fileUID itself, so this leaves it
    // unchanged.
    if (entity && entity->file)
        entity->file->fileUID = UidOf(*entity);
    return entity;
}

} // namespace Corvane::ViewModel
