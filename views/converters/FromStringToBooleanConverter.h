#pragma once

#include "views/converters/StringToValueConverter.h"

namespace Corvane::Views {

// StringToValueConverter whose outputs are a Boolean.
class FromStringToBooleanConverter : public StringToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromStringToBooleanConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
