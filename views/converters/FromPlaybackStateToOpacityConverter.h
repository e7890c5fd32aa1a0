#pragma once

#include "views/converters/FromPlaybackStateToValueConverter.h"

namespace Corvane::Views {

// FromPlaybackStateToValueConverter whose outputs are a 32-bit integer.
class FromPlaybackStateToOpacityConverter : public FromPlaybackStateToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromPlaybackStateToOpacityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
