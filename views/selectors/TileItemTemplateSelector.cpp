/*
 * Combines the template key from the phone or desktop selector with grid spans and a margin into
 * one tile decision.
 */
#include "views/selectors/TileItemTemplateSelector.h"

#include "types/Base/BroadcastBaseItem.h"
#include "views/selectors/DesktopTileItemTemplateSelector.h"
#include "views/selectors/PhoneTileItemTemplateSelector.h"

namespace Corvane::Views {

TileSelection TileItemTemplateSelector::Select(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family,
                                               Common::AppWorkingMode workingMode, const Thickness& tileDesktopMargin,
                                               const Thickness& tilePhoneMargin)
{
    const bool phone = family == Common::DeviceFamily::MOBILE;
    TileSelection selection;
    selection.templateKey = phone ? PhoneTileItemTemplateSelector::SelectTemplateCore(item)
                                  : DesktopTileItemTemplateSelector::SelectTemplateCore(item);
    // A null item counts as having no style and keeps the 1 x 1 default.
    const QString style = item ? item->customStyle : QString();
    if (style == u"large") {
        selection.columnSpan = 2;
        selection.rowSpan = 2;
    } else if (style == u"recordinghome") {
        // The condition groups as (!phone || ONLINE) ? 2 : 3, so only a phone that isn't ONLINE
        // gets 3 columns. The row span stays 1.
        selection.columnSpan = !phone || workingMode == Common::AppWorkingMode::ONLINE ? 2 : 3;
    }
    selection.margin = phone ? tilePhoneMargin : tileDesktopMargin;
    return selection;
}

} // namespace Corvane::Views
