/*
 * Decides whether an element shows by testing a playback unit's type and media type against the
 * configured one.
 */
#include "views/converters/FromUnitToVisibilityConverter.h"

#include "viewmodel/playback/ViewUnit.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromUnitToVisibilityConverter::FromUnitToVisibilityConverter(QObject* parent) : ValueConverter(parent) {}

void FromUnitToVisibilityConverter::SetNeededMediaType(Common::MediaType value)
{
    neededMediaType = value;
    // Sent after the store, and also when the same type is assigned again.
    Q_EMIT neededMediaTypeChanged();
}

QVariant FromUnitToVisibilityConverter::Convert(const QVariant& value, const QVariant&) const
{
    // The cast gives null for a missing object and for one of another class; the test of unit
    // below must stay first, as it guards the two calls that follow.
    const auto* unit = qobject_cast<const ViewModel::Playback::ViewUnit*>(value.value<QObject*>());
    const bool shown = unit && unit->UnitType() == Common::UnitType::EPISODE &&
                       unit->MediaContentType() == neededMediaType;
    return QVariant::fromValue(shown ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
