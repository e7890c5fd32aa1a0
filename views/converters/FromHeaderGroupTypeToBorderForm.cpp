/*
 * Derives a border thickness from a home group. Convert() unpacks the group and its header item,
 * and borderOf() maps the header type to line widths.
 */
#include "views/converters/FromHeaderGroupTypeToBorderForm.h"

#include "common/ItemKinds.h"
#include "viewmodel/BroadcastHomeGroupStructure.h"
#include "views/attached/Thickness.h"

namespace Corvane::Views {

namespace {

// The second number is the top line and the fourth the bottom one.
Thickness borderOf(Common::HeaderGroupType type)
{
    switch (type) {
    case Common::HeaderGroupType::HEADER_WITH_BOTH_LINE: return {0, 1, 0, 1};
    case Common::HeaderGroupType::HEADER_WITH_TOP_LINE: return {0, 1, 0, 0};
    case Common::HeaderGroupType::HEADER_WITH_BOTTOM_LINE: return {0, 0, 0, 1};
    default: return {};
    }
}

} // namespace

FromHeaderGroupTypeToBorderForm::FromHeaderGroupTypeToBorderForm(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromHeaderGroupTypeToBorderForm::Convert(const QVariant& value, const QVariant&) const
{
    using Group = std::shared_ptr<ViewModel::BroadcastHomeGroupStructure>;
    // Starting from the default thickness means that inputs without a usable header still return a
    // Thickness, not an unset value.
    Thickness border;
    if (value.metaType() == QMetaType::fromType<Group>()) {
        // A variant of the right type can hold a null pointer, so the group is tested before its
        // header item.
        if (const Group group = value.value<Group>(); group && group->HeaderItem)
            border = borderOf(group->HeaderItem->headerGroupType);
    }
    return QVariant::fromValue(border);
}

} // namespace Corvane::Views
