/*
 * Declares a converter from a visibility to one of two configurable values. Markup or a subclass
 * sets the outputs first, and Convert then reads them through the same getters that the properties
 * use.
 */
#pragma once

#include "views/converters/MappingConverter.h"

namespace Corvane::Views {

// Visible gives valueForVisible, every other visibility valueForCollapsed; a value that is no
// visibility number gives unset.
class VisibilityToValueConverter : public MappingConverter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant valueForVisible READ ValueForVisible WRITE SetValueForVisible NOTIFY outputsChanged FINAL)
    Q_PROPERTY(QVariant valueForCollapsed READ ValueForCollapsed WRITE SetValueForCollapsed NOTIFY outputsChanged FINAL)

public:
    explicit VisibilityToValueConverter(QObject* parent = nullptr);

    QVariant ValueForVisible() const { return output(m_valueForVisible); }
    void SetValueForVisible(const QVariant& value);
    QVariant ValueForCollapsed() const { return output(m_valueForCollapsed); }
    void SetValueForCollapsed(const QVariant& value);

    QVariant Convert(const QVariant& value, const QVariant& parameter) const override;

Q_SIGNALS:
    // One signal serves both properties, so setting either output makes bindings on both evaluate
    // again.
    void outputsChanged();

protected:
    // For subclasses that fix the type of their outputs; the public constructor hands the base an
    // invalid QMetaType instead.
    VisibilityToValueConverter(QMetaType valueType, QObject* parent);

private:
    QVariant m_valueForVisible;
    QVariant m_valueForCollapsed;
};

} // namespace Corvane::Views
