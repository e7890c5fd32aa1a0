/*
 * Orders two loosely typed values and is active when the outcome is the wanted one. A change to
 * either value or to the comparison runs evaluate, which asks CompareValues for the outcome and
 * passes the match on to SetIsActive. CompareValues works on copies, so the stored values keep the
 * types they were given.
 */
#include "views/triggers/CompareStateTrigger.h"

#include "platform/core/DiagnosticLog.h"
#include "views/triggers/TriggerValueChange.h"
#include "views/triggers/TriggerValueConversion.h"

namespace Corvane::Views {

using Conversion = TriggerValueConversion;

CompareStateTrigger::CompareStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void CompareStateTrigger::SetValue(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_value, value))
        return;
    m_value = value;
    // Evaluated before the signal, so handlers of valueChanged run after the state has been
    // brought up to date.
    evaluate();
    Q_EMIT valueChanged();
}

void CompareStateTrigger::SetCompareTo(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_compareTo, value))
        return;
    m_compareTo = value;
    evaluate();
    Q_EMIT compareToChanged();
}

void CompareStateTrigger::SetComparison(Comparison value)
{
    if (value == m_comparison)
        return;
    m_comparison = value;
    evaluate();
    Q_EMIT comparisonChanged();
}

std::optional<CompareStateTrigger::Comparison> CompareStateTrigger::CompareValues() const
{
    // This shortcut counts only while Equal is wanted; for another comparison the same pair goes
    // through the checks below.
    if (Conversion::isSameObject(m_value, m_compareTo) && m_comparison == Comparison::Equal)
        return Comparison::Equal;
    // NotComparable is a regular outcome, not a failure: a trigger whose comparison is
    // NotComparable becomes active here.
    if (Conversion::isAbsent(m_value) || Conversion::isAbsent(m_compareTo))
        return Comparison::NotComparable;
    QVariant value = m_value;
    QVariant compareTo = m_compareTo;
    // The order of the branches decides which side is converted: an enumeration wins over a merely
    // comparable type, and value wins over compareTo when both qualify. For value 5 as an int and
    // compareTo "10" as a string, the string becomes the int 10, and 5 against 10 gives LessThan.
    if (value.metaType() != compareTo.metaType()) {
        std::optional<QVariant> converted;
        if (Conversion::isEnum(value)) {
            if (!(converted = Conversion::ConvertToEnum(value.metaType(), compareTo)))
                return std::nullopt;
            compareTo = *converted;
        } else if (Conversion::isEnum(compareTo)) {
            if (!(converted = Conversion::ConvertToEnum(compareTo.metaType(), value)))
                return std::nullopt;
            value = *converted;
        } else if (Conversion::isComparable(value)) {
            if (!(converted = Conversion::ConvertTo(compareTo, value.metaType())))
                return std::nullopt;
            compareTo = *converted;
        } else if (Conversion::isComparable(compareTo)) {
            if (!(converted = Conversion::ConvertTo(value, compareTo.metaType())))
                return std::nullopt;
            value = *converted;
        }
    }
    // Also catches two different types of which neither is an enumeration or comparable, since no
    // branch above converted them.
    if (value.metaType() != compareTo.metaType() || !Conversion::isComparable(value))
        return Comparison::NotComparable;
    const int order = Conversion::compareSameType(value, compareTo);
    return order < 0 ? Comparison::LessThan : (order > 0 ? Comparison::GreaterThan : Comparison::Equal);
}

void CompareStateTrigger::evaluate()
{
    const auto result = CompareValues();
    if (!result) {
        Platform::diagnosticLog(QStringLiteral("Compare trigger: values do not convert"),
                                m_value.toString() + QStringLiteral(" / ") + m_compareTo.toString());
        return;
    }
    SetIsActive(*result == m_comparison);
}

} // namespace Corvane::Views
