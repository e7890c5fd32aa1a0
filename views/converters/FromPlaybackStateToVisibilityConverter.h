/*
 * Declares a playback state mapping that differs from its base only in the output type.
 */
#pragma once

#include "views/converters/FromPlaybackStateToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// FromPlaybackStateToValueConverter whose outputs are a visibility.
class FromPlaybackStateToVisibilityConverter : public FromPlaybackStateToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    // The type is fixed here and cannot be chosen by markup.
    explicit FromPlaybackStateToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
