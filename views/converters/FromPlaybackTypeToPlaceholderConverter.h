#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The placeholder icon (path data) of a playback type: the podcast one for EPISODE, the
// station one for everything else.
class FromPlaybackTypeToPlaceholderConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromPlaybackTypeToPlaceholderConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
