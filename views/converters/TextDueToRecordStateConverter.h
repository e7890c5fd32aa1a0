#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// "Stop" while a recorder state records or waits to, "Record" for every other number; a value
// that is no integer, none included, gives the empty text.
class TextDueToRecordStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TextDueToRecordStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
