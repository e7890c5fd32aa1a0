#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible for an integer above 0; Collapsed otherwise.
class FromListViewCountToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromListViewCountToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
