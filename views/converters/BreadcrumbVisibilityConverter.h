#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible for a list of breadcrumbs with at least one entry; Collapsed otherwise.
class BreadcrumbVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BreadcrumbVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
