#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// 64 for an item, 0 for none.
class HeaderHeightConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HeaderHeightConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
