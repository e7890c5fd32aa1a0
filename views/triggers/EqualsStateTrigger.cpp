/*
 * Tests two values for equality across types and switches the state by the result. AreValuesEqual
 * tries the conversion in both directions through ConvertTypeEquals, and an empty result means
 * that a conversion failed, which evaluate logs while keeping the last state.
 */
#include "views/triggers/EqualsStateTrigger.h"

#include "platform/core/DiagnosticLog.h"
#include "views/triggers/TriggerValueChange.h"
#include "views/triggers/TriggerValueConversion.h"

namespace Corvane::Views {

using Conversion = TriggerValueConversion;

EqualsStateTrigger::EqualsStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void EqualsStateTrigger::SetValue(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_value, value))
        return;
    m_value = value;
    evaluate();
    Q_EMIT valueChanged();
}

void EqualsStateTrigger::SetEqualTo(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_equalTo, value))
        return;
    m_equalTo = value;
    evaluate();
    Q_EMIT equalToChanged();
}

std::optional<bool> EqualsStateTrigger::AreValuesEqual(const QVariant& value1, const QVariant& value2, bool convertType)
{
    if (Conversion::isSameObject(value1, value2))
        return true;
    // Without convertType, only the same-object test above can give true.
    if (!convertType || Conversion::isAbsent(value1) || Conversion::isAbsent(value2))
        return false;
    const auto first = ConvertTypeEquals(value1, value2);
    // A failed first conversion ends the test; the other direction is not tried.
    if (!first)
        return std::nullopt;
    if (*first)
        return true;
    // Conversion can lose form, so the direction matters: 5 against "05" compares "5" with "05"
    // and differs, while the reverse reads "05" as 5 and matches.
    return ConvertTypeEquals(value2, value1);
}

std::optional<bool> EqualsStateTrigger::ConvertTypeEquals(const QVariant& value1, const QVariant& value2)
{
    if (Conversion::isEnum(value2)) {
        // An undefined member is no value, which equals nothing.
        const auto member = Conversion::ConvertToEnum(value2.metaType(), value1);
        // A failed conversion to an enumeration gives false, not an empty result, so the caller
        // still tries the other direction.
        return member && Conversion::equalSameType(*member, value2);
    }
    const auto converted = Conversion::ConvertTo(value1, value2.metaType());
    if (!converted)
        return std::nullopt;
    return Conversion::equalSameType(*converted, value2);
}

void EqualsStateTrigger::evaluate()
{
    const auto equal = AreValuesEqual(m_value, m_equalTo, true);
    if (!equal) {
        Platform::diagnosticLog(QStringLiteral("Equals trigger: values do not convert"),
                                m_value.toString() + QStringLiteral(" / ") + m_equalTo.toString());
        return;
    }
    SetIsActive(*equal);
}

} // namespace Corvane::Views
