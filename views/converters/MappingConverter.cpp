/*
 * Gives the mapping converters a common treatment of outputs: coerce() brings an assigned value to
 * the output type before it is stored, and output() fills in a default when it is read.
 */
#include "views/converters/MappingConverter.h"

#include "platform/core/DiagnosticLog.h"
#include "views/triggers/TriggerValueConversion.h"

namespace Corvane::Views {

MappingConverter::MappingConverter(QMetaType valueType, QObject* parent)
    : ValueConverter(parent)
    , m_valueType(valueType)
{
}

QVariant MappingConverter::output(const QVariant& stored) const
{
    if (stored.isValid() || !m_valueType.isValid())
        return stored;
    // Builds the type's default value, for example 0 for qint32 or false for bool.
    return QVariant(m_valueType);
}

QVariant MappingConverter::coerce(const QVariant& assigned) const
{
    // An invalid value is let through so that an output can be cleared.
    if (!m_valueType.isValid() || !assigned.isValid() || assigned.metaType() == m_valueType)
        return assigned;
    if (auto converted = TriggerValueConversion::ConvertTo(assigned, m_valueType))
        return *converted;
    // convert() changes its variant in place, so it works on a copy and assigned stays intact for
    // the log.
    QVariant converted = assigned;
    if (converted.convert(m_valueType))
        return converted;
    // metaObject() is virtual, so the log names the derived converter. The unset result then reads
    // as the type's default through output().
    Platform::diagnosticLog(QStringLiteral("Converter output does not convert"),
                            QString::fromUtf8(metaObject()->className()) + QStringLiteral(": ") + assigned.toString());
    return QVariant();
}

} // namespace Corvane::Views
