#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views::Visibility {
Q_NAMESPACE
QML_ELEMENT

// Whether an element shows: the two values the converters give and take.
enum Value : qint32 { Visible = 0, Collapsed = 1 };
Q_ENUM_NS(Value)

} // namespace Corvane::Views::Visibility
