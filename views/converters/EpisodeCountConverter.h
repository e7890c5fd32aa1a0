#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// n followed by " episodes" (also for 1); the empty text for no value and 0.
class EpisodeCountConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit EpisodeCountConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
