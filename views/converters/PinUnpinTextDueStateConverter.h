#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The pin menu text: "Unpin from dashboard" for a pinned flag of 1, else "Pin to dashboard".
class PinUnpinTextDueStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PinUnpinTextDueStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
