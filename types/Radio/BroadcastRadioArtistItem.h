#pragma once

#include "types/Base/BroadcastLabelItem.h"

#include <QString>

namespace Corvane::Types::Radio {

// A artist tile of the radio pages. Its identifier is kept in artistUID, which UID reads and
// writes too, so the wire carries it under both names and the later one read wins.
class BroadcastRadioArtistItem : public Types::Base::BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastRadioArtistItem>& contract();

    const QString& UID() const override { return artistUID; }
    void setUID(const QString& value) override { artistUID = value; }

    QString artistUID;
};

} // namespace Corvane::Types::Radio
