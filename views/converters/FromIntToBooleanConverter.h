#pragma once

#include "views/converters/IntToValueConverter.h"

namespace Corvane::Views {

// IntToValueConverter whose outputs are a Boolean.
class FromIntToBooleanConverter : public IntToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntToBooleanConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
