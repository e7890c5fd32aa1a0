#pragma once

#include "views/converters/FromRangeToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// FromRangeToValueConverter whose outputs are a visibility.
class FromIntRangeToValueConverter : public FromRangeToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromIntRangeToValueConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
