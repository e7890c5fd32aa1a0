#pragma once

#include "api/broadcast/BroadcastAnswerScheme.h"
#include "types/Base/BroadcastAnswer.h"

#include <memory>

namespace Corvane::Api::Broadcast::Radio {

// The answers of the radio pages: home, browse, search, favourite and recording lists and
// the single station. getPinned has no effect.
class BroadcastRadioFactory {
public:
    std::shared_ptr<Types::Base::BroadcastAnswer>
    GetBroadcastRadioAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer, bool getPinned,
                            const QString& broadcastType, const BroadcastTypesDictionary& typesDictionary) const;

    BroadcastAnswerScheme::Items ParseBroadcastData(const BroadcastAnswerText& answer,
                                                    const BroadcastTypesDictionary& typesDictionary,
                                                    const QString& corvaneServer, bool recordingList) const;
};

} // namespace Corvane::Api::Broadcast::Radio
