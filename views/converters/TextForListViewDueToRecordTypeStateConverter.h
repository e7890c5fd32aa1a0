#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// The line a recording row shows for its recorder state; the empty text for the others.
class TextForListViewDueToRecordTypeStateConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TextForListViewDueToRecordTypeStateConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
