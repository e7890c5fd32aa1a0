/*
 * Stores new track data, tells listeners about it, and maps the record to JSON. Each setter writes
 * its field and then raises PropertyChanged with the upper-case name, so a handler that calls the
 * matching getter sees the new value. A setter touches just its own field; related ones such as
 * fullTitle or artistUID have to be updated separately.
 */
#include "types/Base/BroadcastCurrentPlaying.h"

namespace Corvane::Types::Base {

void BroadcastCurrentPlaying::setTitle(QString value)
{
    // The text is moved out of value here, so value must not be read after this line.
    title = std::move(value);
    PropertyChanged.raise(QStringLiteral("Title"));
}

void BroadcastCurrentPlaying::setArtist(QString value)
{
    artist = std::move(value);
    PropertyChanged.raise(QStringLiteral("Artist"));
}

void BroadcastCurrentPlaying::setCoverURL(QString value)
{
    coverURL = std::move(value);
    PropertyChanged.raise(QStringLiteral("CoverURL"));
}

void BroadcastCurrentPlaying::setAge(qint32 value)
{
    age = value;
    // There is no check for a real change: setAge(0) on a fresh record leaves age at 0 and still
    // raises.
    PropertyChanged.raise(QStringLiteral("Age"));
}

const Json::Contract<BroadcastCurrentPlaying>& BroadcastCurrentPlaying::contract()
{
    using T = BroadcastCurrentPlaying;
    using C = Json::Contract<T>;
    // The four notifying properties appear twice, once through getter and setter and once as the
    // lower-case field. A text stored under "title" lands in the same field as "Title" but raises
    // nothing.
    static const C contract = C("BroadcastCurrentPlaying", "Corvane.Types.Base")
                                  .members({
                                      C::int32("Age", &T::Age, &T::setAge),
                                      C::text("Artist", &T::Artist, &T::setArtist),
                                      C::text("CoverURL", &T::CoverURL, &T::setCoverURL),
                                      C::text("TYPE", &T::TYPE),
                                      C::text("Title", &T::Title, &T::setTitle),
                                      C::int32("age", &T::age),
                                      C::text("album", &T::album),
                                      C::text("albumArtist", &T::albumArtist),
                                      C::text("albumArtistUID", &T::albumArtistUID),
                                      C::text("albumUID", &T::albumUID),
                                      C::text("artist", &T::artist),
                                      C::text("artistUID", &T::artistUID),
                                      C::text("coverURL", &T::coverURL),
                                      C::int32("duration", &T::duration),
                                      C::text("fullTitle", &T::fullTitle),
                                      C::text("streamUID", &T::streamUID),
                                      C::text("title", &T::title),
                                      C::int32("trackNr", &T::trackNr),
                                      C::text("trackUID", &T::trackUID),
                                      C::int32("year", &T::year),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
