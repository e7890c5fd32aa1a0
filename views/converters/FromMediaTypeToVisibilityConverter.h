#pragma once

#include "views/converters/FromMediaTypeToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// FromMediaTypeToValueConverter whose outputs are a visibility.
class FromMediaTypeToVisibilityConverter : public FromMediaTypeToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromMediaTypeToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
