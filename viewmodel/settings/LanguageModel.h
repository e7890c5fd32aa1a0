#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::ViewModel::Settings {

// One podcast language the settings offer: its two-letter code, as the settings store it, and
// the key of the text that names it. Written "iso6391" then "name"; an empty member is null.
class LanguageModel {
public:
    static const Types::Json::Contract<LanguageModel>& contract();

    QString iso6391;
    QString name;
};

} // namespace Corvane::ViewModel::Settings
