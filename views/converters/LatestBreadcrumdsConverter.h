#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A non-empty text unchanged; anything else the app's logo picture.
class LatestBreadcrumdsConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LatestBreadcrumdsConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
