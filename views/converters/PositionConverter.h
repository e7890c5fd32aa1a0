#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A span (or its text) as total seconds; no value gives 0. Back: seconds to a span.
class PositionConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PositionConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
