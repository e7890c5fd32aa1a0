/*
 * Forwards the lower-case entry points to the virtual methods that converters override.
 */
#include "views/converters/ValueConverter.h"

#include "platform/core/DiagnosticLog.h"

namespace Corvane::Views {

ValueConverter::ValueConverter(QObject* parent)
    : QObject(parent)
{
}

QVariant ValueConverter::convert(const QVariant& value, const QVariant& parameter) const
{
    return Convert(value, parameter);
}

QVariant ValueConverter::convertBack(const QVariant& value, const QVariant& parameter) const
{
    return ConvertBack(value, parameter);
}

// The fallback for a converter with no ConvertBack of its own: it logs and returns an invalid
// variant.
QVariant ValueConverter::ConvertBack(const QVariant&, const QVariant&) const
{
    // metaObject() is virtual, so the log names the concrete converter class.
    Platform::diagnosticLog(QStringLiteral("Converter has no back conversion"), QString::fromUtf8(metaObject()->className()));
    return QVariant();
}

} // namespace Corvane::Views
