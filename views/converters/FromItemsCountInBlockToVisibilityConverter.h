#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible for an integer above 150; Collapsed otherwise.
class FromItemsCountInBlockToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromItemsCountInBlockToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
