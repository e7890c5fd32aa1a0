/*
 * Declares a mapping from media type to one of three outputs that markup can set. Each output is
 * stored as a QVariant, coerced on writing and passed through output on reading, and a single
 * signal reports a change to whichever one was written.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A media type (UNKNOWN 0, AUDIO 1, VIDEO 2), as its enumeration or a plain number, gives its
// output; other numbers and none give unset.
class FromMediaTypeToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForUnknownType READ ValueForUnknownType WRITE SetValueForUnknownType NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForAudioType READ ValueForAudioType WRITE SetValueForAudioType NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForVideoType READ ValueForVideoType WRITE SetValueForVideoType NOTIFY outputsChanged FINAL)

public:
    explicit FromMediaTypeToValueConverter(QObject* parent = nullptr);

    QVariant ValueForUnknownType() const { return output(m_valueForUnknownType); }
    void SetValueForUnknownType(const QVariant& value);
    QVariant ValueForAudioType() const { return output(m_valueForAudioType); }
    void SetValueForAudioType(const QVariant& value);
    QVariant ValueForVideoType() const { return output(m_valueForVideoType); }
    void SetValueForVideoType(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Shared by the three properties, so a write to one also makes bindings on the other two read
    // again.
    void outputsChanged();

protected:
    // For derived classes that fix one output type; the public constructor passes an invalid
    // QMetaType instead.
    FromMediaTypeToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForUnknownType;
    QVariant m_valueForAudioType;
    QVariant m_valueForVideoType;
};

} // namespace Corvane::Views
