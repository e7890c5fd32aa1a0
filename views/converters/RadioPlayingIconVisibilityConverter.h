#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible while a player state connects, buffers or plays; Collapsed otherwise.
class RadioPlayingIconVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RadioPlayingIconVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
