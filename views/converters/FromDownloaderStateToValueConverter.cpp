/*
 * Selects one of two configured outputs by whether a downloader state equals the configured one.
 * The outputs go through coerce() when set and output() when read, and any property write emits
 * the same signal. Typed values enter through Convert(), numbers from markup through the invokable
 * form, and both end in ConvertDownloaderState().
 */
#include "views/converters/FromDownloaderStateToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromDownloaderStateToValueConverter::FromDownloaderStateToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

FromDownloaderStateToValueConverter::FromDownloaderStateToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromDownloaderStateToValueConverter::SetValueForDownloaderState(const QVariant& value)
{
    m_valueForDownloaderState = coerce(value);
    // Emitted on each write without comparing old and new, so bindings to any of the three
    // properties are evaluated again.
    Q_EMIT outputsChanged();
}

void FromDownloaderStateToValueConverter::SetValueForOther(const QVariant& value)
{
    m_valueForOther = coerce(value);
    Q_EMIT outputsChanged();
}

void FromDownloaderStateToValueConverter::SetDownloaderState(qint32 value)
{
    m_downloaderState = value;
    Q_EMIT outputsChanged();
}

QVariant FromDownloaderStateToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto state = ConverterInput::exactly<Common::ShadowDownloaderState>(value);
    // The type must match exactly: a plain 400 gives unset here, even while the configured state
    // is 400.
    if (!state)
        return QVariant();
    return ConvertDownloaderState(*state);
}

QVariant FromDownloaderStateToValueConverter::ConvertDownloaderState(Common::ShadowDownloaderState state) const
{
    return state == DownloaderState() ? ValueForDownloaderState() : ValueForOther();
}

} // namespace Corvane::Views
