#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A span as "hh:mm:ss" (days not shown). Back: seconds to a span.
class FromTimeSpanToStringConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromTimeSpanToStringConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
