#pragma once

#include "views/triggers/StateTriggerBase.h"

#include <QString>

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a text (exact, case-sensitive; two absent texts are equal); both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class StringDataTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(QString triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit StringDataTrigger(QObject* parent = nullptr);

    QString DataValue() const { return m_dataValue; }
    void SetDataValue(const QString& value);
    QString TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(const QString& value);

    static QString GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, const QString& value);
    static QString GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, const QString& value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, const QString& dataValue, const QString& triggerValue);

    QString m_dataValue = QStringLiteral("3");
    QString m_triggerValue = QStringLiteral("3");
};

} // namespace Corvane::Views
