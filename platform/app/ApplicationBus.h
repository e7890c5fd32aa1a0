#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Corvane::Platform {

// One app per session: the app owns its reverse-DNS name (AppIdentity) on the session bus and
// answers the standard org.freedesktop.Application interface at its object path. A start that
// finds the name taken hands its launch to the running app (Activate, or ActivateAction with the
// tile's kind and id) and ends; the desktop's own launchers reach the app the same way.
//
// Only Activate and ActivateAction are answered; the interface takes no file lists (Open).
// Calls are answered only at the app's object path; what they carry is passed on as it came,
// for the app to check.
//
// Threading: make, use and destroy it on the UI thread; the signals come there.
class ApplicationBus : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Owned, // the name is ours: this process is the app
        Forwarded, // another process owns it and took the launch: end this one
        NoBus, // no session bus: run alone, unreachable for a second start
        NotForwarded, // another process owns it but did not answer the launch
    };

    explicit ApplicationBus(QObject* parent = nullptr);
    ~ApplicationBus() override;

    // Tries to own the name. With it taken, calls Activate on the owner when action is empty,
    // else ActivateAction(action, [target]), waiting at most timeoutMs for the answer.
    Claim claim(const QString& action, const QString& target, int timeoutMs = 10000);
    // Why the last claim did not give Owned, for the log.
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    // A later start (or the desktop) asks for the window.
    void activateRequested();
    // A later start asks for an action with its texts (the tile's kind and id).
    void actionRequested(const QString& action, const QStringList& parameter);

private:
    bool m_registered = false;
    bool m_owned = false;
    QString m_lastError;
};

} // namespace Corvane::Platform
