#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// "artist - title" of what plays when either is not empty; the empty text otherwise.
class FullTitleNameConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FullTitleNameConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
