/*
 * Binds the fields of a breadcrumb to their JSON names; the list pages hold such records in an
 * optional list.
 */
#include "types/Base/BroadcastBreadcrumb.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastBreadcrumb>& BroadcastBreadcrumb::contract()
{
    using T = BroadcastBreadcrumb;
    using C = Json::Contract<T>;
    // Built once, on the first call, and thread-safe under the C++ rules for local statics. Later
    // calls return the same object, so a caller may keep the reference.
    static const C contract = C("BroadcastBreadcrumb", "Corvane.Types.Base")
                                  .members({
                                      C::text("TYPE", &T::TYPE),
                                      C::int32("count", &T::count),
                                      C::int32("h", &T::h),
                                      C::boolean("isDragSource", &T::isDragSource),
                                      C::int32("itemID", &T::itemID),
                                      C::text("logo", &T::logo),
                                      C::text("navigationURL", &T::navigationURL),
                                      C::text("text", &T::text),
                                      C::int32("w", &T::w),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
