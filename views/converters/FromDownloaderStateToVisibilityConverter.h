#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Visible for a downloader state DOWNLOADING; Collapsed for every other state and value.
class FromDownloaderStateToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromDownloaderStateToVisibilityConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
