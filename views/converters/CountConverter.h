#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A label item's count with its kind (" Station", " Podcasts", …) chosen by its group type;
// the count alone for other group types; the empty text for a count below 1 and other values.
class CountConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CountConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
