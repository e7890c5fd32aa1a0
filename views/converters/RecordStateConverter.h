#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A status text: "recording" gives Visible, any other text or none Collapsed.
class RecordStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RecordStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
