/*
 * Tests a text against a regular expression again whenever the text, the expression or the options
 * change. Each setter evaluates before it signals.
 */
#include "views/triggers/RegexStateTrigger.h"

#include "platform/core/DiagnosticLog.h"

#include <QRegularExpression>

namespace Corvane::Views {

RegexStateTrigger::RegexStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void RegexStateTrigger::SetValue(const QString& value)
{
    // A null and an empty text compare equal but evaluate differently: with the expression ^$ a
    // null value is inactive and an empty one active. The change between them must get through.
    if (value == m_value && value.isNull() == m_value.isNull())
        return;
    m_value = value;
    evaluate();
    Q_EMIT valueChanged();
}

void RegexStateTrigger::SetExpression(const QString& value)
{
    if (value == m_expression && value.isNull() == m_expression.isNull())
        return;
    m_expression = value;
    evaluate();
    Q_EMIT expressionChanged();
}

void RegexStateTrigger::SetOptions(int value)
{
    if (value == m_options)
        return;
    m_options = value;
    evaluate();
    Q_EMIT optionsChanged();
}

void RegexStateTrigger::evaluate()
{
    // An empty pattern would match every text, so it is ruled out before matching.
    if (m_value.isNull() || m_expression.isEmpty()) {
        SetIsActive(false);
        return;
    }
    const QRegularExpression expression(m_expression, QRegularExpression::PatternOptions(m_options));
    if (!expression.isValid()) {
        Platform::diagnosticLog(QStringLiteral("Regex trigger: invalid expression"), m_expression + QStringLiteral(": ") + expression.errorString());
        return;
    }
    SetIsActive(expression.match(m_value).hasMatch());
}

} // namespace Corvane::Views
