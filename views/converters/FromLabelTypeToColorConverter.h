#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The skin colour of a dashboard label tile's custom style; any other value is returned
// unchanged.
class FromLabelTypeToColorConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromLabelTypeToColorConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
