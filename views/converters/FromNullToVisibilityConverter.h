#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// With the parameter "direct": a value Visible, none Collapsed; with any other parameter or none
// the other way round.
class FromNullToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromNullToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
