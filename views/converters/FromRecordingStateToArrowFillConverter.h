#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The skin colour of a row's record arrow by recorder state: waiting, active, or normal for
// every other state and value.
class FromRecordingStateToArrowFillConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromRecordingStateToArrowFillConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
