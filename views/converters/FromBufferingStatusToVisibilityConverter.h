#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// With the parameter "direct" (also when none or empty): Visible for STOPPED and PLAYING,
// Collapsed otherwise. Any other parameter inverts the result.
class FromBufferingStatusToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromBufferingStatusToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
