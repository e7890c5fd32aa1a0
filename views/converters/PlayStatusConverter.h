#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The picture of the play button for a status text; the empty text for other texts.
class PlayStatusConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlayStatusConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
