#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// No value gives the empty text; 0 the favour picture, any other value the unfavour one.
class SingleFavorUnfavorConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SingleFavorUnfavorConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
