/*
 * Declares a mapping from player state to one of five outputs that markup can set. A written value
 * is coerced and stored, and reads pass the stored value through output, so Convert and the
 * property getters agree. One signal serves all five properties, and derived classes reuse the
 * whole mapping by naming only an output type.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A player state (STOPPED 200 … PAUSED 204), as its enumeration or a plain number, gives its
// output; other numbers and none give unset.
class FromPlaybackStateToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForStopped READ ValueForStopped WRITE SetValueForStopped NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForConnecting READ ValueForConnecting WRITE SetValueForConnecting NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForBuffering READ ValueForBuffering WRITE SetValueForBuffering NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForPlaying READ ValueForPlaying WRITE SetValueForPlaying NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForPaused READ ValueForPaused WRITE SetValueForPaused NOTIFY outputsChanged FINAL)

public:
    explicit FromPlaybackStateToValueConverter(QObject* parent = nullptr);

    // Convert returns its results through these getters, so a change to how one reads its field
    // also changes the conversion.
    QVariant ValueForStopped() const { return output(m_valueForStopped); }
    void SetValueForStopped(const QVariant& value);
    QVariant ValueForConnecting() const { return output(m_valueForConnecting); }
    void SetValueForConnecting(const QVariant& value);
    QVariant ValueForBuffering() const { return output(m_valueForBuffering); }
    void SetValueForBuffering(const QVariant& value);
    QVariant ValueForPlaying() const { return output(m_valueForPlaying); }
    void SetValueForPlaying(const QVariant& value);
    QVariant ValueForPaused() const { return output(m_valueForPaused); }
    void SetValueForPaused(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Carries no hint of which output changed, so bindings on all five properties read again after
    // any write.
    void outputsChanged();

protected:
    // For derived classes that fix the output type.
    FromPlaybackStateToValueConverter(QMetaType valueType, QObject* parent);

private:
    // Hold coerced values and start as invalid QVariants until markup sets them.
    QVariant m_valueForStopped;
    QVariant m_valueForConnecting;
    QVariant m_valueForBuffering;
    QVariant m_valueForPlaying;
    QVariant m_valueForPaused;
};

} // namespace Corvane::Views
