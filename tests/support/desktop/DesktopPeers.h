#pragma once

#include "tools/corvane-demo/DemoPeers.h"

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>

namespace Corvane::Tests {

// The peers an end-to-end test points the real app at, on loopback and free ports: the
// demo's (the catalogue server with the demo fixtures, the geo server, an icecast2 mount fed
// by ezstream whose title changes, the episode file servers). What the app needs to reach
// them comes in two parts: its settings, written into the session's home as a user's are,
// and the environment of its test switches (the catalogue's CA and the names it resolves).
// Further peers join here, each adding its own settings and environment.
class DesktopPeers {
public:
    // The demo station on the dashboard, whose one mirror is the mount.
    static constexpr const char* kDemoStation = "Corvane Demo Radio";
    // The song the catalogue gives for the demo station (the mount's first title too).
    static constexpr const char* kFirstTitle = "Demo Band - First Light";

    static bool toolsPresent();
    bool start(QString* error);

    // Keys and values of the app's local settings.
    QList<QPair<QString, QVariant>> settings() const;
    // The app's environment for them.
    QProcessEnvironment environment() const;

    // The mount's title now, through icecast2's admin call; it stays until the next call.
    bool setTitle(const QString& song, QString* error) { return m_demo.setTitle(song, error); }
    // How many listeners the mount has now (-1 when unknown).
    int listeners(QString* error) const { return m_demo.listeners(error); }
    DemoPeers& demo() { return m_demo; }

private:
    DemoPeers m_demo;
};

} // namespace Corvane::Tests
