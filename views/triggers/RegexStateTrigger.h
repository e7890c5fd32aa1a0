#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QString>

namespace Corvane::Views {

// Active while `value` is present, `expression` is not empty and the expression, with
// `options` (QRegularExpression pattern options), matches anywhere in the value. An
// invalid expression keeps the state and logs one line.
class RegexStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ Value WRITE SetValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(QString expression READ Expression WRITE SetExpression NOTIFY expressionChanged FINAL)
    Q_PROPERTY(int options READ Options WRITE SetOptions NOTIFY optionsChanged FINAL)

public:
    explicit RegexStateTrigger(QObject* parent = nullptr);

    QString Value() const { return m_value; }
    void SetValue(const QString& value);
    QString Expression() const { return m_expression; }
    void SetExpression(const QString& value);
    int Options() const { return m_options; }
    void SetOptions(int value);

Q_SIGNALS:
    void valueChanged();
    void expressionChanged();
    void optionsChanged();

private:
    void evaluate();

    QString m_value;
    QString m_expression;
    int m_options = 0;
};

} // namespace Corvane::Views
