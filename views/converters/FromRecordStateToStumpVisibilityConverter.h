#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible for true unless the stored device family is MOBILE; Collapsed otherwise and for any
// value that is no Boolean.
class FromRecordStateToStumpVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromRecordStateToStumpVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
