#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The favour menu text for a favourite flag (1: unfavour) and the item kind in the parameter.
class FavUnfavTextDueStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FavUnfavTextDueStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
