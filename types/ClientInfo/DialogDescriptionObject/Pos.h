/*
 * A plain record of three numbers, each 0 until filled.
 */
#pragma once

#include "types/json/Contract.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// A dialog's position.
class Pos {
public:
    static const Json::Contract<Pos>& contract();

    // Stored as a bare number; nothing here limits its range.
    qint32 type = 0;
    qint32 dist_x = 0;
    qint32 dist_y = 0;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
