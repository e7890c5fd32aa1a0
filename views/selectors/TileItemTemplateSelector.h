#pragma once

#include "common/AppStates.h"
#include "views/attached/Thickness.h"

#include <QString>

namespace Corvane::Types::Base {
class BroadcastBaseItem;
}

namespace Corvane::Views {

// How a tile is drawn: its template key, its grid spans and its margin.
struct TileSelection {
    QString templateKey;
    int columnSpan = 1;
    int rowSpan = 1;
    Thickness margin;
};

// The tile decision: the template of the device family's class, the spans of the item's custom
// style ("large" 2 x 2; "recordinghome" 2 x 1 on a desktop, on a phone 2 x 1 while ONLINE and
// 3 x 1 otherwise; anything else 1 x 1) and the family's margin. MOBILE selects the phone
// classes, every other family the desktop ones.
class TileItemTemplateSelector {
public:
    static TileSelection Select(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family,
                                Common::AppWorkingMode workingMode, const Thickness& tileDesktopMargin,
                                const Thickness& tilePhoneMargin);
};

} // namespace Corvane::Views
