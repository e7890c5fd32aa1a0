/*
 * Passes a text on, or falls back to the address of a packaged picture when there is none to pass.
 */
#include "views/converters/LatestBreadcrumdsConverter.h"

#include "platform/package/PackageFiles.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

LatestBreadcrumdsConverter::LatestBreadcrumdsConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant LatestBreadcrumdsConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto text = ConverterInput::text(value);
    if (text && !text->isEmpty())
        return *text;
    // Turned into a string so that both paths return text.
    return Platform::PackageFiles::resourceUrl(QStringLiteral("ms-appx:///Images/corvanelogo.png")).toString();
}

} // namespace Corvane::Views
