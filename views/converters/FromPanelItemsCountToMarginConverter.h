#pragma once

#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// A panel item with at least one child gives a margin of 30 above and below, anything else 4.
class FromPanelItemsCountToMarginConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromPanelItemsCountToMarginConverter(QObject* parent = nullptr);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
};

} // namespace Corvane::Views
