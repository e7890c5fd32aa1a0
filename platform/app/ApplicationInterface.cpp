/*
 * Receives the activation calls from the bus and turns them into signals, reducing action
 * parameters to plain texts on the way.
 */
#include "platform/app/ApplicationInterface.h"

namespace Corvane::Platform {

ApplicationInterface::ApplicationInterface(QObject* bus) : QDBusAbstractAdaptor(bus) {}

QStringList ApplicationInterface::texts(const QVariantList& parameter)
{
    QStringList result;
    for (const QVariant& value : parameter) {
        // List elements may arrive wrapped in a QDBusVariant, so one layer is taken off before the
        // type is looked at.
        const QVariant inner = value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
        // Only real strings pass, without conversion: for ["album", 7] the number is not turned
        // into "7". Its place is still filled, so later texts keep their positions.
        result.append(inner.metaType() == QMetaType::fromType<QString>() ? inner.toString()
                                                                         : QString(QLatin1String("")));
    }
    return result;
}

void ApplicationInterface::Activate(const QVariantMap&) { Q_EMIT activateRequested(); }

void ApplicationInterface::ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap&)
{
    Q_EMIT actionRequested(actionName, texts(parameter));
}

} // namespace Corvane::Platform
