#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// No value gives the empty text; 1 the unpin picture, any other value the pin one.
class PagePinnedConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PagePinnedConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
