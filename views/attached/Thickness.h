#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Corvane::Views {

// Four edge widths (left, top, right, bottom) in device-independent pixels, as margins and
// borders are given to markup.
class Thickness {
    Q_GADGET
    QML_VALUE_TYPE(thickness)
    Q_PROPERTY(double left MEMBER left)
    Q_PROPERTY(double top MEMBER top)
    Q_PROPERTY(double right MEMBER right)
    Q_PROPERTY(double bottom MEMBER bottom)

public:
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    // "l,t,r,b", or one number for all four sides; none for anything else.
    static std::optional<Thickness> parse(const QString& text);

    friend bool operator==(const Thickness&, const Thickness&) = default;
};

} // namespace Corvane::Views

Q_DECLARE_METATYPE(Corvane::Views::Thickness)
