#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::ClientInfo::DialogDescriptionObject {

// The web content a dialog shows.
class DescriptionGeneral {
public:
    static const Json::Contract<DescriptionGeneral>& contract();

    qint32 dialogType = 0;
    bool modal = false;
    // Address of the web content.
    QString content;
    QString caption;
};

} // namespace Corvane::Types::ClientInfo::DialogDescriptionObject
