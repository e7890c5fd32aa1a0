#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QVariant>

#include <optional>

namespace Corvane::Views {

// Active while `value` compared with `compareTo` gives `comparison`. Values of different
// types are brought to one type first (an enumeration member's type, else the type of the
// one that has an order), culture-independently. A conversion that fails keeps the state
// and logs one line.
class CompareStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(QVariant compareTo READ CompareTo WRITE SetCompareTo NOTIFY compareToChanged FINAL)
    Q_PROPERTY(Comparison comparison READ GetComparison WRITE SetComparison NOTIFY comparisonChanged FINAL)

public:
    enum class Comparison : qint32 { NotComparable = 0, Equal = 1, LessThan = 2, GreaterThan = 3 };
    Q_ENUM(Comparison)

    explicit CompareStateTrigger(QObject* parent = nullptr);

    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value);
    QVariant CompareTo() const { return m_compareTo; }
    void SetCompareTo(const QVariant& value);
    Comparison GetComparison() const { return m_comparison; }
    void SetComparison(Comparison value);

    // None when a conversion fails.
    std::optional<Comparison> CompareValues() const;

Q_SIGNALS:
    void valueChanged();
    void compareToChanged();
    void comparisonChanged();

private:
    void evaluate();

    QVariant m_value;
    QVariant m_compareTo;
    Comparison m_comparison = Comparison::Equal;
};

} // namespace Corvane::Views
