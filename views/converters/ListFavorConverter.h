#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The favourite picture for a flag of 1, else the empty text.
class ListFavorConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ListFavorConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
