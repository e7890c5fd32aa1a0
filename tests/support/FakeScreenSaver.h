#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <mutex>

namespace Corvane::Tests {

// The screen saver's inhibit interface on its own bus connection and thread,
// recording the calls it receives.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    FakeScreenSaver();
    ~FakeScreenSaver() override;
    // Takes the service name on the bus at the address.
    bool publish(const QString& address);

    // "Inhibit <app> <reason> -> <cookie>" and "UnInhibit <cookie>" lines, in order.
    QStringList calls() const;

public Q_SLOTS:
    uint Inhibit(const QString& applicationName, const QString& reason);
    void UnInhibit(uint cookie);

private:
    QThread m_thread;
    QString m_connectionName;
    mutable std::mutex m_mutex;
    QStringList m_calls;
    uint m_nextCookie = 41;
};

} // namespace Corvane::Tests
