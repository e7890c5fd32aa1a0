#pragma once

#include "views/converters/StringToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// StringToValueConverter whose outputs are a visibility.
class FromStringToVisibilityConverter : public StringToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromStringToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
