/*
 * Declares a converter that tests an integer against two lists and returns the output tied to the
 * first list that holds it. Markup sets both lists and both outputs, and a write to any of them
 * emits the same signal. Derived classes can fix the output type.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A 32-bit integer in firstRange gives valueForFirstRange, else one in secondRange
// valueForSecondRange, else unset; none and values of another type give unset. A number in
// both lists takes the first range's output.
class FromRangeToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForFirstRange READ ValueForFirstRange WRITE SetValueForFirstRange NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForSecondRange READ ValueForSecondRange WRITE SetValueForSecondRange NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariantList firstRange READ FirstRangeProperty WRITE SetFirstRange NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariantList secondRange READ SecondRangeProperty WRITE SetSecondRange NOTIFY outputsChanged FINAL)

public:
    explicit FromRangeToValueConverter(QObject* parent = nullptr);

    QVariant ValueForFirstRange() const { return output(m_valueForFirstRange); }
    void SetValueForFirstRange(const QVariant& value);
    QVariant ValueForSecondRange() const { return output(m_valueForSecondRange); }
    void SetValueForSecondRange(const QVariant& value);
    QVariantList FirstRange() const { return m_firstRange; }
    // Read by the firstRange property; it returns the same list as FirstRange.
    QVariantList FirstRangeProperty() const { return m_firstRange; }
    void SetFirstRange(const QVariantList& value);
    QVariantList SecondRange() const { return m_secondRange; }
    QVariantList SecondRangeProperty() const { return m_secondRange; }
    void SetSecondRange(const QVariantList& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    void outputsChanged();

protected:
    // Fixes the type of the two outputs only; the lists are not coerced to it.
    FromRangeToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForFirstRange;
    QVariant m_valueForSecondRange;
    // A list of single members, not a pair of bounds: 1, 5 matches 1 and 5 but not 3. While empty,
    // it matches nothing.
    QVariantList m_firstRange;
    QVariantList m_secondRange;
};

} // namespace Corvane::Views
