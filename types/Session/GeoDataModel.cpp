/*
 * Maps the geo lookup to JSON as one flat record, with codes and names as text and two codes as
 * numbers.
 */
#include "types/Session/GeoDataModel.h"

namespace Corvane::Types::Session {

const Json::Contract<GeoDataModel>& GeoDataModel::contract()
{
    using T = GeoDataModel;
    using C = Json::Contract<T>;
    // Latitude and longitude are carried as text, so they must be parsed before any arithmetic.
    // The postal code is text too, which keeps leading zeros: "01234" stays five characters, where
    // a number would become 1234. The two int32 codes start at 0, so 0 can also mean that none was
    // set.
    static const C contract = C("GeoDataModel", "Corvane.Types.Session")
                                  .members({
                                      C::int32("area_code", &T::area_code),
                                      C::text("city", &T::city),
                                      C::text("continent_code", &T::continent_code),
                                      C::text("country_code", &T::country_code),
                                      C::text("country_code3", &T::country_code3),
                                      C::text("country_name", &T::country_name),
                                      C::int32("dma_code", &T::dma_code),
                                      C::boolean("isGeoDataReal", &T::isGeoDataReal),
                                      C::text("latitude", &T::latitude),
                                      C::text("longitude", &T::longitude),
                                      C::text("postal_code", &T::postal_code),
                                      C::text("region", &T::region),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
