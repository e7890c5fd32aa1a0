/*
 * Sends list decisions to the phone or desktop selector classes by device family, and decides
 * breadcrumb templates and home group headers itself. It keeps no state, so the result depends on
 * the arguments alone. An empty key means that no template or style applies.
 */
#include "views/selectors/ListItemTemplateSelector.h"

#include "types/Base/BroadcastBaseItem.h"
#include "types/Base/BroadcastBreadcrumb.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "views/selectors/DesktopItemContainerStyleSelector.h"
#include "views/selectors/DesktopListItemTemplateSelector.h"
#include "views/selectors/PhoneItemContainerStyleSelector.h"
#include "views/selectors/PhoneListItemTemplateSelector.h"

namespace Corvane::Views {

QString ListItemTemplateSelector::SelectTemplate(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family)
{
    return family == Common::DeviceFamily::MOBILE ? PhoneListItemTemplateSelector::SelectTemplateCore(item)
                                                  : DesktopListItemTemplateSelector::SelectTemplateCore(item);
}

QString ListItemTemplateSelector::SelectContainerStyle(const Types::Base::BroadcastBaseItem* item, Common::DeviceFamily family)
{
    return family == Common::DeviceFamily::MOBILE ? PhoneItemContainerStyleSelector::SelectContainerCore(item)
                                                  : DesktopItemContainerStyleSelector::SelectContainerCore(item);
}

QString ListItemTemplateSelector::SelectBreadcrumb(const QString& pageName, const Types::Base::BroadcastBreadcrumb& breadcrumb)
{
    if (pageName != u"radioPage" && pageName != u"podcastPage")
        return QString();
    // isNull() separates an address that was never set from an empty one, so replacing it with
    // isEmpty() would disable breadcrumbs whose address is "".
    return breadcrumb.navigationURL.isNull() ? QStringLiteral("DisabledBreadcrumb") : QStringLiteral("EnabledBreadcrumb");
}

QString ListItemTemplateSelector::SelectGroupStyle(const QVariant& group, Common::DeviceFamily family)
{
    using Group = std::shared_ptr<ViewModel::BroadcastHomeGroupStructure>;
    const bool phone = family == Common::DeviceFamily::MOBILE;
    const QString empty = phone ? QStringLiteral("Phone_Header_Group_Style_Empty") : QStringLiteral("Desktop_Header_Group_Style_Empty");
    // The type must match exactly; no conversion is tried. Another type, an invalid variant and a
    // null group pointer all leave `structure` null and get the empty style.
    const Group structure = group.metaType() == QMetaType::fromType<Group>() ? group.value<Group>() : Group();
    if (!structure)
        return empty;
    // Borrowed from the group, which `structure` keeps alive until the return.
    const Types::Base::BroadcastBaseItem* headerItem = structure->HeaderItem.get();
    if (!headerItem)
        return QString();
    const auto type = static_cast<qint32>(headerItem->headerGroupType);
    if (type >= 0 && type <= 3)
        return phone ? QStringLiteral("Phone_Header_Group_Style") : QStringLiteral("Desktop_Header_Group_Style");
    if (type == 4)
        return empty;
    // Reached by types below 0 or above 4: type 5 gives "Phone_Header_Group_Style_Empty" on a
    // phone and an empty key on a desktop.
    return phone ? empty : QString();
}

} // namespace Corvane::Views
