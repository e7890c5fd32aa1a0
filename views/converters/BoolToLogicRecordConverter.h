#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A row's recording flag: true gives "Stop", false "Record", anything else the empty text.
class BoolToLogicRecordConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BoolToLogicRecordConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
