/*
 * Maps the player state numbers 200 to 204 to five configurable outputs. Each setter coerces and
 * stores its value, then emits the shared change signal; Convert reads the stored values back
 * through the getters.
 */
#include "views/converters/FromPlaybackStateToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

// Passes an invalid QMetaType, so this form names no output type to the base class.
FromPlaybackStateToValueConverter::FromPlaybackStateToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

FromPlaybackStateToValueConverter::FromPlaybackStateToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromPlaybackStateToValueConverter::SetValueForStopped(const QVariant& value)
{
    m_valueForStopped = coerce(value);
    // There is no comparison with the old value, so every write notifies.
    Q_EMIT outputsChanged();
}

void FromPlaybackStateToValueConverter::SetValueForConnecting(const QVariant& value)
{
    m_valueForConnecting = coerce(value);
    Q_EMIT outputsChanged();
}

void FromPlaybackStateToValueConverter::SetValueForBuffering(const QVariant& value)
{
    m_valueForBuffering = coerce(value);
    Q_EMIT outputsChanged();
}

void FromPlaybackStateToValueConverter::SetValueForPlaying(const QVariant& value)
{
    m_valueForPlaying = coerce(value);
    Q_EMIT outputsChanged();
}

void FromPlaybackStateToValueConverter::SetValueForPaused(const QVariant& value)
{
    m_valueForPaused = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant FromPlaybackStateToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    // Input without an integer leaves here, before the switch dereferences it.
    if (!number)
        return QVariant();
    // For example, 203 returns the playing output, while 199 and 205 fall to the default and give
    // an invalid QVariant.
    switch (*number) {
    case 200:
        return ValueForStopped();
    case 201:
        return ValueForConnecting();
    case 202:
        return ValueForBuffering();
    case 203:
        return ValueForPlaying();
    case 204:
        return ValueForPaused();
    default:
        return QVariant();
    }
}

} // namespace Corvane::Views
