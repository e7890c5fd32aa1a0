/*
 * Picks a vertical margin from whether the given panel item has children when the call is made.
 */
#include "views/converters/FromPanelItemsCountToMarginConverter.h"

#include <QQuickItem>
#include "views/attached/Thickness.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromPanelItemsCountToMarginConverter::FromPanelItemsCountToMarginConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromPanelItemsCountToMarginConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // The flag test keeps values that hold no QObject pointer out of the cast, which itself gives
    // null for objects that are no QQuickItem.
    auto* panel = value.metaType().flags() & QMetaType::PointerToQObject ? qobject_cast<QQuickItem*>(value.value<QObject*>()) : nullptr;
    const double space = panel && !panel->childItems().isEmpty() ? 30 : 4;
    return QVariant::fromValue(Thickness{0, space, 0, space});
}

} // namespace Corvane::Views
