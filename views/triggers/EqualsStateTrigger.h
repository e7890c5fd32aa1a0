#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QVariant>

#include <optional>

namespace Corvane::Views {

// Active while `value` equals `equalTo`, converting either to the other's type (an
// enumeration member through its name or number). A conversion that fails keeps the state
// and logs one line.
class EqualsStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(QVariant equalTo READ EqualTo WRITE SetEqualTo NOTIFY equalToChanged FINAL)

public:
    explicit EqualsStateTrigger(QObject* parent = nullptr);

    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value);
    QVariant EqualTo() const { return m_equalTo; }
    void SetEqualTo(const QVariant& value);

    // None when a conversion fails.
    static std::optional<bool> AreValuesEqual(const QVariant& value1, const QVariant& value2, bool convertType);

Q_SIGNALS:
    void valueChanged();
    void equalToChanged();

private:
    static std::optional<bool> ConvertTypeEquals(const QVariant& value1, const QVariant& value2);
    void evaluate();

    QVariant m_value;
    QVariant m_equalTo;
};

} // namespace Corvane::Views
