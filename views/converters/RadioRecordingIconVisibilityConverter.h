#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible while a recorder state records or waits to (CONNECTING, the two waits, cutting,
// continuing); Collapsed otherwise.
class RadioRecordingIconVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RadioRecordingIconVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
