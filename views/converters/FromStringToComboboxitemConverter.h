/*
 * Declares a two-way converter that keeps no state. It overrides both directions, so a change to
 * one needs the same change in the other to keep them inverse.
 */
#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The value unchanged, both ways.
class FromStringToComboboxitemConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromStringToComboboxitemConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
