#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The skin colour of a station by player state: playing (connecting, buffering, playing) or not.
class FromPlaybackStatusToColorConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromPlaybackStatusToColorConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
