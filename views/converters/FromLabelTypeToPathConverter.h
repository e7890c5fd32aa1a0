#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The skin icon path data of a dashboard label tile's custom style; any other value is returned
// unchanged.
class FromLabelTypeToPathConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromLabelTypeToPathConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
