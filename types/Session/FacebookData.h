#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Session {

// The Facebook link of an account; an empty uid or name stands for no link.
class FacebookData {
public:
    static const Json::Contract<FacebookData>& contract();

    QString uid = QStringLiteral("");
    QString name = QStringLiteral("");
    bool permanent = false;
};

} // namespace Corvane::Types::Session
