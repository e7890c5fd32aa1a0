/*
 * Maps a downloader state to a visibility, accepting only the enumeration type itself.
 */
#include "views/converters/FromDownloaderStateToVisibilityConverter.h"

#include "common/ControllerStates.h"
#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromDownloaderStateToVisibilityConverter::FromDownloaderStateToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromDownloaderStateToVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto state = ConverterInput::exactly<Common::ShadowDownloaderState>(value);
    // An empty optional is unequal to DOWNLOADING, so a value of another type, even a number equal
    // to that member, gives Collapsed without a check of its own.
    return QVariant::fromValue(state == Common::ShadowDownloaderState::DOWNLOADING ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
