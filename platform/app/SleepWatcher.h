#pragma once

#include <QObject>
#include <QString>

namespace Corvane::Platform {

// Tells when the machine goes to sleep and wakes again: the login manager's PrepareForSleep
// signal (org.freedesktop.login1.Manager on the system bus), true before the sleep and false
// after the wake. Without a reachable bus or login manager nothing is ever reported.
//
// Threading: make, use and destroy it on the UI thread; the signals come there.
class SleepWatcher : public QObject {
    Q_OBJECT

public:
    // busAddress: the bus to listen on; empty is the system bus (a test passes a private one).
    explicit SleepWatcher(const QString& busAddress = QString(), QObject* parent = nullptr);
    ~SleepWatcher() override;

    // Whether the bus was reached and the signal subscribed.
    bool isWatching() const { return m_watching; }

Q_SIGNALS:
    void goingToSleep();
    void wokeUp();

private Q_SLOTS:
    void onPrepareForSleep(bool start);

private:
    QString m_connectionName;
    bool m_watching = false;
};

} // namespace Corvane::Platform
