/*
 * Declares a converter with eight assignable outputs, one for each recorder state it knows. Values
 * enter through the setters, are stored as QVariant and leave through getters that wrap them in
 * output(). Convert() uses those same getters, so a property read and a conversion agree on the
 * value of a state. The properties share one change signal.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A recorder state (STOPPED 300 … TAGGING 307), as its enumeration or a plain number, gives
// its output; other numbers and none give unset.
class FromRecordingStateToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForStopped READ ValueForStopped WRITE SetValueForStopped NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForConnecting READ ValueForConnecting WRITE SetValueForConnecting NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForIdlingrecording READ ValueForIdlingrecording WRITE SetValueForIdlingrecording NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForRecordandcutwait READ ValueForRecordandcutwait WRITE SetValueForRecordandcutwait NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForContinuerecordingwait READ ValueForContinuerecordingwait WRITE SetValueForContinuerecordingwait NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForRecordandcut READ ValueForRecordandcut WRITE SetValueForRecordandcut NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForContinuerecording READ ValueForContinuerecording WRITE SetValueForContinuerecording NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForTagging READ ValueForTagging WRITE SetValueForTagging NOTIFY outputsChanged FINAL)

public:
    // Sets no output type, so assigned values keep whatever type they came with.
    explicit FromRecordingStateToValueConverter(QObject* parent = nullptr);

    // Read through output() rather than straight from the field: with an output type set, an
    // unassigned state reads as that type's default value, otherwise as an invalid QVariant. The
    // other getters follow the same rule.
    QVariant ValueForStopped() const { return output(m_valueForStopped); }
    void SetValueForStopped(const QVariant& value);
    QVariant ValueForConnecting() const { return output(m_valueForConnecting); }
    void SetValueForConnecting(const QVariant& value);
    QVariant ValueForIdlingrecording() const { return output(m_valueForIdlingrecording); }
    void SetValueForIdlingrecording(const QVariant& value);
    QVariant ValueForRecordandcutwait() const { return output(m_valueForRecordandcutwait); }
    void SetValueForRecordandcutwait(const QVariant& value);
    QVariant ValueForContinuerecordingwait() const { return output(m_valueForContinuerecordingwait); }
    void SetValueForContinuerecordingwait(const QVariant& value);
    QVariant ValueForRecordandcut() const { return output(m_valueForRecordandcut); }
    void SetValueForRecordandcut(const QVariant& value);
    QVariant ValueForContinuerecording() const { return output(m_valueForContinuerecording); }
    void SetValueForContinuerecording(const QVariant& value);
    QVariant ValueForTagging() const { return output(m_valueForTagging); }
    void SetValueForTagging(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // Carries no hint of which output changed, so a listener has to re-read whichever ones it
    // uses. A new output property needs this signal as its NOTIFY too.
    void outputsChanged();

protected:
    // Protected because the output type is chosen by a derived class, not by whoever creates the
    // converter.
    FromRecordingStateToValueConverter(QMetaType valueType, QObject* parent);

private:
    // Invalid until assigned, and invalid again after a failed coercion. When an output type is
    // set, a valid value here already has that type, because the setters store only what coerce()
    // returns.
    QVariant m_valueForStopped;
    QVariant m_valueForConnecting;
    QVariant m_valueForIdlingrecording;
    QVariant m_valueForRecordandcutwait;
    QVariant m_valueForContinuerecordingwait;
    QVariant m_valueForRecordandcut;
    QVariant m_valueForContinuerecording;
    QVariant m_valueForTagging;
};

} // namespace Corvane::Views
