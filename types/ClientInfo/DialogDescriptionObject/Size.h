/*
 * A plain record of three numbers, each 0 until filled.
 */
#pragma once

#include "types/json/Contract.h"

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// A dialog's size.
class Size {
public:
    static const Json::Contract<Size>& contract();

    // Signed and unchecked, so 0 and negative values can be stored.
    qint32 dimension_x = 0;
    qint32 dimension_y = 0;
    qint32 type = 0;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
