#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// "Cancel" while a download runs or pauses, "Download" otherwise.
class DownloadButtonContentConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DownloadButtonContentConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
