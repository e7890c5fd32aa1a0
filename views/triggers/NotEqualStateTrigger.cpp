/*
 * Negates the equality trigger's comparison of two variants. Either setter stores its side,
 * evaluates and then signals, even when the evaluation left the state alone.
 */
#include "views/triggers/NotEqualStateTrigger.h"

#include "platform/core/DiagnosticLog.h"
#include "views/triggers/EqualsStateTrigger.h"
#include "views/triggers/TriggerValueChange.h"

namespace Corvane::Views {

NotEqualStateTrigger::NotEqualStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void NotEqualStateTrigger::SetValue(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_value, value))
        return;
    m_value = value;
    evaluate();
    Q_EMIT valueChanged();
}

void NotEqualStateTrigger::SetNotEqualTo(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_notEqualTo, value))
        return;
    m_notEqualTo = value;
    evaluate();
    Q_EMIT notEqualToChanged();
}

void NotEqualStateTrigger::evaluate()
{
    const auto equal = EqualsStateTrigger::AreValuesEqual(m_value, m_notEqualTo, true);
    // An empty result means that no answer exists, which differs from false. It must be ruled out
    // before the dereference below, and the activity of the last successful comparison stays.
    if (!equal) {
        Platform::diagnosticLog(QStringLiteral("Not-equal trigger: values do not convert"),
                                m_value.toString() + QStringLiteral(" / ") + m_notEqualTo.toString());
        return;
    }
    SetIsActive(!*equal);
}

} // namespace Corvane::Views
