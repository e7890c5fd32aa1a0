#pragma once

#include "views/converters/MappingConverter.h"
#include "common/ControllerStates.h"

namespace Corvane::Views {

// A ControllerState equal to controllerState gives valueForControllerState, any other one valueForOther; a value of another
// type (a plain number included) and none give unset. Markup, which has only numbers, calls
// convertControllerState.
class FromControllerStateToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForControllerState READ ValueForControllerState WRITE SetValueForControllerState NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForOther READ ValueForOther WRITE SetValueForOther NOTIFY outputsChanged FINAL)
    Q_PROPERTY(qint32 controllerState READ ControllerStateProperty WRITE SetControllerState NOTIFY outputsChanged FINAL)

public:
    explicit FromControllerStateToValueConverter(QObject* parent = nullptr);

    QVariant ValueForControllerState() const { return output(m_valueForControllerState); }
    void SetValueForControllerState(const QVariant& value);
    QVariant ValueForOther() const { return output(m_valueForOther); }
    void SetValueForOther(const QVariant& value);
    Common::ControllerState ControllerState() const { return static_cast<Common::ControllerState>(m_controllerState); }
    qint32 ControllerStateProperty() const { return m_controllerState; }
    void SetControllerState(qint32 value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertControllerState(Common::ControllerState state) const;
    // The typed form for markup: the number is taken as a ControllerState.
    Q_INVOKABLE QVariant convertControllerState(qint32 state) const { return ConvertControllerState(static_cast<Common::ControllerState>(state)); }

Q_SIGNALS:
    void outputsChanged();

protected:
    FromControllerStateToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForControllerState;
    QVariant m_valueForOther;
    qint32 m_controllerState = 100;
};

} // namespace Corvane::Views
