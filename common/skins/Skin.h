#pragma once

#include "common/skins/ApplicationTheme.h"
#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Common::Skins {

// One entry of the packaged skin list.
class Skin {
public:
    static const Types::Json::Contract<Skin>& contract();

    bool isDefault = false;
    QString key;
    QString name;
    QString requestedTheme;

    // Light only for requestedTheme exactly "Light".
    ApplicationTheme GetApplicationTheme() const;
};

} // namespace Corvane::Common::Skins
