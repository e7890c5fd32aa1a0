#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// true gives Visible, false Collapsed; anything else the empty text.
class ListVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ListVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
