#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A span or its text as "hh:mm:ss"; no value or an unreadable text gives the empty text.
class CurrentPositionConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CurrentPositionConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
