#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Always true: recording controls stay enabled in every state.
class EnableDueToRecorsStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EnableDueToRecorsStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
