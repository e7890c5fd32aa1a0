/*
 * A plain data record that groups two shared layout parts with a style number.
 */
#pragma once

#include "types/ClientInfo/DialogDescriptionObject/Pos.h"
#include "types/ClientInfo/DialogDescriptionObject/Size.h"
#include "types/json/Contract.h"

#include <memory>

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// A dialog's position, size and style.
class DescriptionCustom {
public:
    static const Json::Contract<DescriptionCustom>& contract();

    // Null by default, as is size, so test either before following it.
    std::shared_ptr<Pos> pos;
    std::shared_ptr<Size> size;
    qint32 style = 0;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
