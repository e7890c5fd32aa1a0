#pragma once

#include "common/ItemKinds.h"
#include "views/converters/ValueConverter.h"

namespace Corvane::Views {

// Shows an element for a playback unit that holds an episode of the needed media type (audio
// or video); anything else, no value or another object included, collapses it.
class FromUnitToVisibilityConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Corvane::Common::MediaType neededMediaType READ NeededMediaType WRITE SetNeededMediaType NOTIFY
                   neededMediaTypeChanged)

public:
    explicit FromUnitToVisibilityConverter(QObject* parent = nullptr);

    Common::MediaType NeededMediaType() const { return neededMediaType; }
    void SetNeededMediaType(Common::MediaType value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    void neededMediaTypeChanged();

private:
    Common::MediaType neededMediaType = Common::MediaType::UNKNOWN;
};

} // namespace Corvane::Views
