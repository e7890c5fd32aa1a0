/*
 * Declares a mapping that tests for one string and returns one of two outputs. The outputs are
 * variants that pass through the base's coerce and output, while the strings are stored as given.
 * The properties share one change signal.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// None gives unset; a text equal to stringValue1 (exact, case-sensitive) gives
// valueForStringValue1, every other text valueForStringValue2. stringValue2 is carried for
// markup only. A value that is no text gives unset.
class StringToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForStringValue1 READ ValueForStringValue1 WRITE SetValueForStringValue1 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForStringValue2 READ ValueForStringValue2 WRITE SetValueForStringValue2 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString stringValue1 READ StringValue1Property WRITE SetStringValue1 NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QString stringValue2 READ StringValue2Property WRITE SetStringValue2 NOTIFY outputsChanged FINAL)

public:
    explicit StringToValueConverter(QObject* parent = nullptr);

    // The stored variant goes through output on each read, so callers should use this getter and
    // not the field.
    QVariant ValueForStringValue1() const { return output(m_valueForStringValue1); }
    void SetValueForStringValue1(const QVariant& value);
    QVariant ValueForStringValue2() const { return output(m_valueForStringValue2); }
    void SetValueForStringValue2(const QVariant& value);
    QString StringValue1() const { return m_stringValue1; }
    // The READ accessor of the stringValue1 property; it returns the same field as StringValue1.
    QString StringValue1Property() const { return m_stringValue1; }
    void SetStringValue1(const QString& value);
    QString StringValue2() const { return m_stringValue2; }
    QString StringValue2Property() const { return m_stringValue2; }
    void SetStringValue2(const QString& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Setting any of the four properties emits this, so a binding on one reads again when another
    // changes.
    void outputsChanged();

protected:
    // For a subclass that fixes the output type; the public constructor passes an invalid
    // QMetaType.
    StringToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForStringValue1;
    QVariant m_valueForStringValue2;
    // Empty until set, and then equal to an empty input text.
    QString m_stringValue1;
    QString m_stringValue2;
};

} // namespace Corvane::Views
