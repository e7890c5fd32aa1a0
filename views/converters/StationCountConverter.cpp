/*
 * Builds a label such as "3 Stations" from a number and the kind given as parameter.
 */
#include "views/converters/StationCountConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

StationCountConverter::StationCountConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant StationCountConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    const auto count = ConverterInput::int32(value);
    const QString kind = ConverterInput::parameterText(parameter);
    // The order matters: *count may be read only once !count is ruled out.
    if (!count || *count == 0 || kind.isEmpty())
        return QString(u""_qs);
    // Negative counts are singular too, so -5 with "radio" gives "-5 Station".
    const bool one = *count < 2;
    QString word;
    if (kind == u"radio")
        word = one ? QStringLiteral(" Station") : QStringLiteral(" Stations");
    else if (kind == u"podcast")
        word = one ? QStringLiteral(" Podcast") : QStringLiteral(" Podcasts");
    else if (kind == u"episode")
        word = one ? QStringLiteral(" Episode") : QStringLiteral(" Episodes");
    else
        return QString(u""_qs);
    // Each word carries its own leading space, so plain joining gives "1 Podcast".
    return QString::number(*count) + word;
}

} // namespace Corvane::Views
