/*
 * Declares a two-way choice whose outputs pass through coerce when set and through output when
 * read.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// No value gives valueForNull, any value valueForNotNull.
class NullToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForNull READ ValueForNull WRITE SetValueForNull NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForNotNull READ ValueForNotNull WRITE SetValueForNotNull NOTIFY outputsChanged FINAL)

public:
    explicit NullToValueConverter(QObject* parent = nullptr);

    QVariant ValueForNull() const { return output(m_valueForNull); }
    void SetValueForNull(const QVariant& value);
    QVariant ValueForNotNull() const { return output(m_valueForNotNull); }
    void SetValueForNotNull(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // One signal serves both properties, so setting either makes bindings on both read again.
    void outputsChanged();

protected:
    // For subclasses that fix the output type; the public constructor passes an invalid QMetaType
    // instead.
    NullToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForNull;
    QVariant m_valueForNotNull;
};

} // namespace Corvane::Views
