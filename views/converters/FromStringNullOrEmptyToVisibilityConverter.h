/*
 * Declares only a constructor, since the conversion and its outputs are inherited; Visibility.h
 * supplies the type that the constructor passes on.
 */
#pragma once

#include "views/converters/StringNullOrEmptyToValueConverter.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

// StringNullOrEmptyToValueConverter whose outputs are a visibility.
class FromStringNullOrEmptyToVisibilityConverter : public StringNullOrEmptyToValueConverter {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FromStringNullOrEmptyToVisibilityConverter(QObject* parent = nullptr);
};

} // namespace Corvane::Views
