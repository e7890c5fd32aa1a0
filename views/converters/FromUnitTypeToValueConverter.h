/*
 * Declares the four outputs of a unit type lookup as properties with a common change signal. A
 * value is coerced on its way into a field and completed by output() on its way out, for property
 * reads and Convert() alike.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A unit type (UNKNOWN 0 … LOCAL 3), as its enumeration or a plain number, gives its output;
// other numbers and none give unset.
class FromUnitTypeToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForUnknownType READ ValueForUnknownType WRITE SetValueForUnknownType NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForRadioType READ ValueForRadioType WRITE SetValueForRadioType NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForEpisodeType READ ValueForEpisodeType WRITE SetValueForEpisodeType NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForLocalType READ ValueForLocalType WRITE SetValueForLocalType NOTIFY outputsChanged FINAL)

public:
    // Leaves the output type open, so outputs are stored as assigned.
    explicit FromUnitTypeToValueConverter(QObject* parent = nullptr);

    // With an output type set, an unassigned output reads as the default value of that type;
    // without one it reads as invalid.
    QVariant ValueForUnknownType() const { return output(m_valueForUnknownType); }
    void SetValueForUnknownType(const QVariant& value);
    QVariant ValueForRadioType() const { return output(m_valueForRadioType); }
    void SetValueForRadioType(const QVariant& value);
    QVariant ValueForEpisodeType() const { return output(m_valueForEpisodeType); }
    void SetValueForEpisodeType(const QVariant& value);
    QVariant ValueForLocalType() const { return output(m_valueForLocalType); }
    void SetValueForLocalType(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Sent by all four setters, so a listener cannot tell which output changed.
    void outputsChanged();

protected:
    FromUnitTypeToValueConverter(QMetaType valueType, QObject* parent);

private:
    // Invalid means not assigned or not convertible; the getters hide that difference from
    // callers.
    QVariant m_valueForUnknownType;
    QVariant m_valueForRadioType;
    QVariant m_valueForEpisodeType;
    QVariant m_valueForLocalType;
};

} // namespace Corvane::Views
