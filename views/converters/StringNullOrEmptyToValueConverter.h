/*
 * Declares a mapping with two outputs and a flag that swaps them. The outputs are coerced when set
 * and pass through output when read, so a getter need not return the stored variant unchanged.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// The value taken as text (anything that is no text counts as none): none or empty gives
// valueForIsNullOrEmpty, other text valueForNotNullOrEmpty; isReverse swaps the two.
class StringNullOrEmptyToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForIsNullOrEmpty READ ValueForIsNullOrEmpty WRITE SetValueForIsNullOrEmpty NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForNotNullOrEmpty READ ValueForNotNullOrEmpty WRITE SetValueForNotNullOrEmpty NOTIFY outputsChanged FINAL)
    Q_PROPERTY(bool isReverse READ IsReverseProperty WRITE SetIsReverse NOTIFY outputsChanged FINAL)

public:
    explicit StringNullOrEmptyToValueConverter(QObject* parent = nullptr);

    QVariant ValueForIsNullOrEmpty() const { return output(m_valueForIsNullOrEmpty); }
    void SetValueForIsNullOrEmpty(const QVariant& value);
    QVariant ValueForNotNullOrEmpty() const { return output(m_valueForNotNullOrEmpty); }
    void SetValueForNotNullOrEmpty(const QVariant& value);
    bool IsReverse() const { return m_isReverse; }
    // The READ accessor of the isReverse property; it returns the same field as IsReverse.
    bool IsReverseProperty() const { return m_isReverse; }
    void SetIsReverse(bool value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Shared by all three properties, so setting one makes bindings on the others read again.
    void outputsChanged();

protected:
    // For a subclass that fixes the output type; the public constructor leaves it open.
    StringNullOrEmptyToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForIsNullOrEmpty;
    QVariant m_valueForNotNullOrEmpty;
    // Off by default, so an empty text picks valueForIsNullOrEmpty until the flag is set.
    bool m_isReverse = false;
};

} // namespace Corvane::Views
