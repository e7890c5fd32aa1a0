/*
 * Builds an episode count text from an integer input.
 */
#include "views/converters/EpisodeCountConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

EpisodeCountConverter::EpisodeCountConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant EpisodeCountConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto count = ConverterInput::int32(value);
    // The test for none must come first, as the second one dereferences the optional. 3.0 from
    // script passes and gives "3 episodes".
    if (!count || *count == 0)
        return QString(u""_qs);
    return QString::number(*count) + QStringLiteral(" episodes");
}

} // namespace Corvane::Views
