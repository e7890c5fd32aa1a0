#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Collapsed for an empty or missing text, Visible for any other text.
class EmptyToVisibleConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EmptyToVisibleConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
