#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The name of a transfer status number; the empty text for 0 and unknown numbers.
class DownloadTextStateContentConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DownloadTextStateContentConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
