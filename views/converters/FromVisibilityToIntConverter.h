#pragma once

#include "views/converters/VisibilityToValueConverter.h"

namespace Corvane::Views {

// VisibilityToValueConverter whose outputs are a 32-bit integer.
class FromVisibilityToIntConverter : public VisibilityToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromVisibilityToIntConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
