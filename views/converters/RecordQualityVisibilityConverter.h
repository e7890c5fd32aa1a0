#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible when the quality lies in the band the parameter names: "0" (0 and below), "25"
// (1-25), "50" (26-50), "75" (51-75), "100" (76-100), "101" (exactly 101); any other
// parameter, and any value that is no integer, give Collapsed.
class RecordQualityVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordQualityVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
