#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A span as "hh:mm:ss" (days not shown); no value, a negative span or anything that is no
// span gives the empty text. The players and the episode rows share it.
class TimeSpanToStringConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TimeSpanToStringConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
