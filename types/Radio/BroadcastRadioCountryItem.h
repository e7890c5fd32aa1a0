#pragma once

#include "types/Base/BroadcastLabelItem.h"

#include <QString>

namespace Corvane::Types::Radio {

// A country tile of the radio pages. Its identifier is kept in countryUID, which UID reads and
// writes too, so the wire carries it under both names and the later one read wins.
class BroadcastRadioCountryItem : public Types::Base::BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastRadioCountryItem>& contract();

    const QString& UID() const override { return countryUID; }
    void setUID(const QString& value) override { countryUID = value; }

    QString countryUID;
};

} // namespace Corvane::Types::Radio
