#pragma once

#include "types/Base/BroadcastLabelItem.h"

#include <QString>

namespace Corvane::Types::Radio {

// A genre tile of the radio pages. Its identifier is kept in genreUID, which UID reads and
// writes too, so the wire carries it under both names and the later one read wins.
class BroadcastRadioGenreItem : public Types::Base::BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastRadioGenreItem>& contract();

    const QString& UID() const override { return genreUID; }
    void setUID(const QString& value) override { genreUID = value; }

    QString genreUID;
};

} // namespace Corvane::Types::Radio
