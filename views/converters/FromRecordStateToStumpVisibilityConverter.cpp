/*
 * Combines a recording flag with the stored device family to give a visibility.
 */
#include "views/converters/FromRecordStateToStumpVisibilityConverter.h"

#include "common/settings/LocalSettings.h"
#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromRecordStateToStumpVisibilityConverter::FromRecordStateToStumpVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromRecordStateToStumpVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // The type is tested first because toBool would also turn a non-zero number into true.
    const bool recording = value.metaType().id() == QMetaType::Bool && value.toBool();
    // The device family is read anew on each call, but only when the flag is true.
    return QVariant::fromValue(recording && Common::LocalSettings::GetDeviceFamily() != Common::DeviceFamily::MOBILE ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
