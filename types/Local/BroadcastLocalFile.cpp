/*
 * Connects a local file record to its two kinds of consumer: listeners on PropertyChanged and the
 * Json contract. Replacing the status goes through setStatus, which stores the pointer and then
 * announces it. The other mapped values are plain public fields, so writing them directly raises
 * nothing.
 */
#include "types/Local/BroadcastLocalFile.h"

namespace Corvane::Types::Local {

// Shares ownership of the given status rather than copying it, and accepts null. There is no
// comparison with the old pointer, so setting the same one again still raises the event.
void BroadcastLocalFile::setStatus(const std::shared_ptr<Types::LivingItems::ControllerStatus>& value)
{
    status = value;
    // Raised after the assignment so that a listener calling Status() already gets the new
    // pointer; the event itself carries only the name.
    PropertyChanged.raise(QStringLiteral("Status"));
}

const Json::Contract<BroadcastLocalFile>& BroadcastLocalFile::contract()
{
    using T = BroadcastLocalFile;
    using C = Json::Contract<T>;
    // Status is private, hence its entry takes the getter and setter where the others take a field
    // pointer. The entry kind has to fit the field type: dateCreated is a QDateTime, fileType a
    // qint32, while fileLength is text.
    static const C contract = C("BroadcastLocalFile", "Corvane.Types.Local")
                                  .members({
                                      C::nested<Types::LivingItems::ControllerStatus>("Status", &T::Status,
                                                                                      &T::setStatus),
                                      C::text("albumLogo", &T::albumLogo),
                                      C::text("albumName", &T::albumName),
                                      C::text("broadcastType", &T::broadcastType),
                                      C::text("cover", &T::cover),
                                      C::date("dateCreated", &T::dateCreated),
                                      C::text("dateCreatedStringFormat", &T::dateCreatedStringFormat),
                                      C::text("displayName", &T::displayName),
                                      C::text("fileExtension", &T::fileExtension),
                                      C::text("fileLength", &T::fileLength),
                                      C::text("fileTakenFromResource", &T::fileTakenFromResource),
                                      C::int32("fileType", &T::fileType),
                                      C::text("fileUID", &T::fileUID),
                                      C::text("fullName", &T::fullName),
                                      C::text("fullPath", &T::fullPath),
                                      C::text("genre", &T::genre),
                                      C::text("mediaType", &T::mediaType),
                                      C::text("placeType", &T::placeType),
                                      C::text("streamDisplayType", &T::streamDisplayType),
                                  });
    return contract;
}

} // namespace Corvane::Types::Local
