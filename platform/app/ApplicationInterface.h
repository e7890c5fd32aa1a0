#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace Corvane::Platform {

// The org.freedesktop.Application methods of the app's bus object; they hand each call to
// the signals of the object they are attached to (ApplicationBus).
class ApplicationInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationInterface(QObject* bus);

    // The texts of an action's parameter list; anything that is no text becomes an empty one.
    static QStringList texts(const QVariantList& parameter);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

Q_SIGNALS:
    void activateRequested();
    void actionRequested(const QString& action, const QStringList& parameter);
};

} // namespace Corvane::Platform
