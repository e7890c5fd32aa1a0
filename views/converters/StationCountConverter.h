#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A count with the kind the parameter names ("radio", "podcast", "episode"): singular below
// 2, plural from 2; the empty text for no value, 0, an empty or unknown parameter.
class StationCountConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StationCountConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
