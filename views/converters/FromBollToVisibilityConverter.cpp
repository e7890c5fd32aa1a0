/*
 * Maps a Boolean to a visibility, with the direction set by the parameter.
 */
#include "views/converters/FromBollToVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromBollToVisibilityConverter::FromBollToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromBollToVisibilityConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    const bool flag = value.metaType().id() == QMetaType::Bool && value.toBool();
    const bool direct = ConverterInput::parameterText(parameter) == u"direct";
    // One equality covers both directions: true with "direct" and false without it match and give
    // Visible. A value that is no Boolean is therefore Visible without "direct".
    return QVariant::fromValue(flag == direct ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
