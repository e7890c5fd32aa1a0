#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// A mapping from a model value to what markup shows. Markup calls convert (and, where a
// converter has one, convertBack) with the bound value and an optional parameter. An
// invalid QVariant is the unset value: the binding falls back to its default. A converter
// without a back conversion logs the call and gives unset.
class ValueConverter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A converter base is made by its subclasses")

public:
    explicit ValueConverter(QObject* parent = nullptr);

    Q_INVOKABLE QVariant convert(const QVariant& value, const QVariant& parameter = QVariant()) const;
    Q_INVOKABLE QVariant convertBack(const QVariant& value, const QVariant& parameter = QVariant()) const;

    virtual QVariant Convert(const QVariant& value, const QVariant& parameter) const = 0;
    virtual QVariant ConvertBack(const QVariant& value, const QVariant& parameter) const;
};

} // namespace Corvane::Views
