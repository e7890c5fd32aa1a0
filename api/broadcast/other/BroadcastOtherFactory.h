#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"

#include <memory>

namespace Corvane::Api::Broadcast::Other {

// The answer of the favourites list view: the start page's tiles in the radio group.
class BroadcastOtherFactory {
public:
    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastOtherAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                            const BroadcastTypesDictionary& typesDictionary) const;
    BroadcastAnswerScheme::Items ParseBroadcastData(const BroadcastAnswerText& answer,
                                                    const BroadcastTypesDictionary& typesDictionary,
                                                    const QString& corvaneServer) const;
};

} // namespace Corvane::Api::Broadcast::Other
