/*
 * Describes the local file page to the Json layer as the single-view base plus one nested file
 * record.
 */
#include "types/Local/BroadcastLocalSingleFileEntity.h"

namespace Corvane::Types::Local {

const Json::Contract<BroadcastLocalSingleFileEntity>& BroadcastLocalSingleFileEntity::contract()
{
    using T = BroadcastLocalSingleFileEntity;
    using C = Json::Contract<T>;
    // The base class is named explicitly, because the member list here holds only what this class
    // adds.
    static const C contract = C("BroadcastLocalSingleFileEntity", "Corvane.Types.Local")
                                  .extends<Types::Base::BroadcastSingleView>()
                                  .members({
                                      C::nested<BroadcastLocalFile>("file", &T::file),
                                  });
    return contract;
}

} // namespace Corvane::Types::Local
