/*
 * Stores one output per recorder state and picks one by number. Each setter runs its value through
 * the inherited coerce() and then emits outputsChanged(). Convert() reads the state as a 32-bit
 * integer and answers through the matching getter, so output() has the last word on what an
 * unassigned state yields. The setters must run before a conversion if its result is to show the
 * assigned value.
 */
#include "views/converters/FromRecordingStateToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromRecordingStateToValueConverter::FromRecordingStateToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

// For derived converters with a fixed output type; coerce() then converts assignments to valueType
// instead of storing them as given.
FromRecordingStateToValueConverter::FromRecordingStateToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromRecordingStateToValueConverter::SetValueForStopped(const QVariant& value)
{
    // An invalid value passes coerce() unchanged and so clears the output. The signal follows the
    // store, so a listener that reads back sees the new value; it is sent even when nothing
    // changed.
    m_valueForStopped = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForConnecting(const QVariant& value)
{
    m_valueForConnecting = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForIdlingrecording(const QVariant& value)
{
    m_valueForIdlingrecording = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForRecordandcutwait(const QVariant& value)
{
    m_valueForRecordandcutwait = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForContinuerecordingwait(const QVariant& value)
{
    m_valueForContinuerecordingwait = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForRecordandcut(const QVariant& value)
{
    m_valueForRecordandcut = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForContinuerecording(const QVariant& value)
{
    m_valueForContinuerecording = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRecordingStateToValueConverter::SetValueForTagging(const QVariant& value)
{
    m_valueForTagging = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant FromRecordingStateToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    // For example, 305 returns ValueForRecordandcut(), while 299 or 308 falls to the default. That
    // default is an invalid QVariant even when an output type is set, unlike a known state with no
    // output assigned.
    switch (*number) {
    case 300:
        return ValueForStopped();
    case 301:
        return ValueForConnecting();
    case 302:
        return ValueForIdlingrecording();
    case 303:
        return ValueForRecordandcutwait();
    case 304:
        return ValueForContinuerecordingwait();
    case 305:
        return ValueForRecordandcut();
    case 306:
        return ValueForContinuerecording();
    case 307:
        return ValueForTagging();
    default:
        return QVariant();
    }
}

} // namespace Corvane::Views
