#pragma once

#include "views/converters/CurrentPositionConverter.h"

namespace Corvane::Views {

// CurrentPositionConverter under the name the other markup uses.
class MaxPositionConverter : public CurrentPositionConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MaxPositionConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
