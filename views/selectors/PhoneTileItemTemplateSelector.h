#pragma once

#include <QString>

namespace Corvane::Types::Base {
class BroadcastBaseItem;
}

namespace Corvane::Views {

// The tile template key of an item on a phone. Tests run top to bottom, the first match wins.
class PhoneTileItemTemplateSelector {
public:
    static QString SelectTemplateCore(const Types::Base::BroadcastBaseItem* item);
};

} // namespace Corvane::Views
