#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// A Boolean gives valueForTrue or valueForFalse; anything else, none included, gives unset.
// Back: whether the value equals valueForTrue (none gives false).
class BoolToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForTrue READ ValueForTrue WRITE SetValueForTrue NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForFalse READ ValueForFalse WRITE SetValueForFalse NOTIFY outputsChanged FINAL)

public:
    explicit BoolToValueConverter(QObject* parent = nullptr);

    QVariant ValueForTrue() const { return output(m_valueForTrue); }
    void SetValueForTrue(const QVariant& value);
    QVariant ValueForFalse() const { return output(m_valueForFalse); }
    void SetValueForFalse(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;
    QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    void outputsChanged();

protected:
    BoolToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForTrue;
    QVariant m_valueForFalse;
};

} // namespace Corvane::Views
