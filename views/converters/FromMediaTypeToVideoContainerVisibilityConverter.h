#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// VIDEO gives Visible; every other value Collapsed.
class FromMediaTypeToVideoContainerVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromMediaTypeToVideoContainerVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
