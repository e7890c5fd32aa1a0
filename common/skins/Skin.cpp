/*
 * Ties a skin's fields to their JSON member names and turns its theme text into the platform's
 * enum.
 */
#include "common/skins/Skin.h"

namespace Corvane::Common::Skins {

const Types::Json::Contract<Skin>& Skin::contract()
{
    using C = Types::Json::Contract<Skin>;
    // Built at the first call and shared afterwards; C++ makes this initialisation thread-safe.
    static const C contract = C("Skin", "Corvane.Common.Skins")
                                  .members({
                                      C::boolean("isDefault", &Skin::isDefault),
                                      C::text("key", &Skin::key),
                                      C::text("name", &Skin::name),
                                      C::text("requestedTheme", &Skin::requestedTheme),
                                  });
    return contract;
}

// The match is exact, so "light" or an empty text gives Dark.
ApplicationTheme Skin::GetApplicationTheme() const
{
    return requestedTheme == u"Light" ? ApplicationTheme::Light : ApplicationTheme::Dark;
}

} // namespace Corvane::Common::Skins
