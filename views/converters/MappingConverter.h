#pragma once

#include "views/converters/ValueConverter.h"

#include <QMetaType>

namespace Corvane::Views {

// A converter whose outputs markup sets. A family class serves any output type; its closed
// forms fix the type: an assigned output is converted to it, and an output never set gives
// the type's zero value (false, 0, Visible, an empty text, an invalid colour).
class MappingConverter : public ValueConverter {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A mapping converter base is made by its subclasses")

public:
    QMetaType ValueType() const { return m_valueType; }

protected:
    explicit MappingConverter(QMetaType valueType, QObject* parent = nullptr);

    QVariant output(const QVariant& stored) const;
    QVariant coerce(const QVariant& assigned) const;

private:
    QMetaType m_valueType;
};

} // namespace Corvane::Views
