/*
 * Sorts recorder states into three groups and returns the matching colour from this converter's
 * skin.
 */
#include "views/converters/FromRecordingStateToArrowFillConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/skin/Skin.h"

namespace Corvane::Views {

FromRecordingStateToArrowFillConverter::FromRecordingStateToArrowFillConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromRecordingStateToArrowFillConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Input without an integer becomes 0, which neither test below matches, so it ends at the
    // normal colour.
    const auto state = ConverterInput::int32(value).value_or(0);
    const Skin& skin = Skin::forObject(this);
    // States 303 and 304 share the waiting colour, 305 and 306 the active one.
    if (state == 303 || state == 304)
        return skin.color(QStringLiteral("Brush_Arrow_Recording_Wait_Background"));
    if (state == 305 || state == 306)
        return skin.color(QStringLiteral("Brush_Arrow_Recording_Active_Background"));
    return skin.color(QStringLiteral("Brush_FooterArea_Foreground_Normal"));
}

} // namespace Corvane::Views
