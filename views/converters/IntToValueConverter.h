/*
 * Declares a converter with two comparison numbers and three outputs, all of them properties that
 * share one signal. Convert() depends on all five, so a change to a number can alter a result just
 * as a change to an output can.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// None gives unset; a number equal to intValue1 gives valueForIntValue1 (tested first), else
// one equal to intValue2 valueForIntValue2, else valueForIntValueOther. A value that is no
// 32-bit integer gives unset.
class IntToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForIntValue1 READ ValueForIntValue1 WRITE SetValueForIntValue1 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForIntValue2 READ ValueForIntValue2 WRITE SetValueForIntValue2 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForIntValueOther READ ValueForIntValueOther WRITE SetValueForIntValueOther NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 intValue1 READ IntValue1Property WRITE SetIntValue1 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 intValue2 READ IntValue2Property WRITE SetIntValue2 NOTIFY outputsChanged FINAL)

public:
    explicit IntToValueConverter(QObject* parent = nullptr);

    // Goes through output(), so with an output type set an unassigned output reads as that type's
    // default.
    QVariant ValueForIntValue1() const { return output(m_valueForIntValue1); }
    void SetValueForIntValue1(const QVariant& value);
    QVariant ValueForIntValue2() const { return output(m_valueForIntValue2); }
    void SetValueForIntValue2(const QVariant& value);
    QVariant ValueForIntValueOther() const { return output(m_valueForIntValueOther); }
    void SetValueForIntValueOther(const QVariant& value);
    qint32 IntValue1() const { return m_intValue1; }
    // Used as the READ function of the property; it returns the same field as IntValue1(), so the
    // two must stay in step.
    qint32 IntValue1Property() const { return m_intValue1; }
    void SetIntValue1(qint32 value);
    qint32 IntValue2() const { return m_intValue2; }
    qint32 IntValue2Property() const { return m_intValue2; }
    void SetIntValue2(qint32 value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Also sent when only a comparison number changes.
    void outputsChanged();

protected:
    IntToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForIntValue1;
    QVariant m_valueForIntValue2;
    QVariant m_valueForIntValueOther;
    // Both numbers start at 0, so until they are set the number 0 matches intValue1 and every
    // other number takes the fallback.
    qint32 m_intValue1 = 0;
    qint32 m_intValue2 = 0;
};

} // namespace Corvane::Views
