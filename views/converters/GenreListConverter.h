#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A list of texts joined with " / "; no value gives the empty text.
class GenreListConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GenreListConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
