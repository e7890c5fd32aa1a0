/*
 * Tests whether a quality number lies in the band the parameter names and turns the answer into a
 * Visibility.
 */
#include "views/converters/RecordQualityVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

RecordQualityVisibilityConverter::RecordQualityVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant RecordQualityVisibilityConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    const auto quality = ConverterInput::int32(value);
    const QString band = ConverterInput::parameterText(parameter);
    bool inBand = false;
    // Without an integer inBand stays false, whatever the parameter.
    if (quality) {
        const qint32 q = *quality;
        // The bands do not overlap, so one value shows under at most one parameter: 25 under "25",
        // 26 under "50", 101 under "101" and 102 under none.
        if (band == u"0")
            inBand = q <= 0;
        else if (band == u"25")
            inBand = q >= 1 && q <= 25;
        else if (band == u"50")
            inBand = q >= 26 && q <= 50;
        else if (band == u"75")
            inBand = q >= 51 && q <= 75;
        else if (band == u"100")
            inBand = q >= 76 && q <= 100;
        else if (band == u"101")
            inBand = q == 101;
    }
    return QVariant::fromValue(inBand ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
