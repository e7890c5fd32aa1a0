/*
 * Declares a two-way choice driven by two comparison numbers. Despite their names, valueForRule1
 * and valueForRule2 are inputs to the test, while valueForEquals and valueForNotEquals are what
 * Convert() returns. The four properties share a change signal.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// None gives unset; a number equal to valueForRule1 or valueForRule2 gives valueForEquals, any
// other number valueForNotEquals. The parameter is not used.
class IntToValueConverterWithParameter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForEquals READ ValueForEquals WRITE SetValueForEquals NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForNotEquals READ ValueForNotEquals WRITE SetValueForNotEquals NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 valueForRule1 READ ValueForRule1Property WRITE SetValueForRule1 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 valueForRule2 READ ValueForRule2Property WRITE SetValueForRule2 NOTIFY outputsChanged FINAL)

public:
    explicit IntToValueConverterWithParameter(QObject* parent = nullptr);

    // An unassigned output reads as the output type's default when a type is set, otherwise as
    // invalid.
    QVariant ValueForEquals() const { return output(m_valueForEquals); }
    void SetValueForEquals(const QVariant& value);
    QVariant ValueForNotEquals() const { return output(m_valueForNotEquals); }
    void SetValueForNotEquals(const QVariant& value);
    qint32 ValueForRule1() const { return m_valueForRule1; }
    // Serves the property's READ and returns the same field as ValueForRule1().
    qint32 ValueForRule1Property() const { return m_valueForRule1; }
    void SetValueForRule1(qint32 value);
    qint32 ValueForRule2() const { return m_valueForRule2; }
    qint32 ValueForRule2Property() const { return m_valueForRule2; }
    void SetValueForRule2(qint32 value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    void outputsChanged();

protected:
    IntToValueConverterWithParameter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForEquals;
    QVariant m_valueForNotEquals;
    // Both rules start at 0 and there is no "not set" state: with only the first set to 3, the
    // number 0 still counts as equal through the second.
    qint32 m_valueForRule1 = 0;
    qint32 m_valueForRule2 = 0;
};

} // namespace Corvane::Views
