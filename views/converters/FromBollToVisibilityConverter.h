#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// With the parameter "direct": true Visible, false Collapsed; with any other parameter or none
// the other way round. A value that is no Boolean counts as false.
class FromBollToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromBollToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
