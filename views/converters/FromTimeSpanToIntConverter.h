#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A span as its total seconds (a double). Back: seconds to a span.
class FromTimeSpanToIntConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromTimeSpanToIntConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
