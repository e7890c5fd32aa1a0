#pragma once

#include "platform/media/MediaControls.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace Corvane::Platform {

// The root interface of the media controls' bus object: who the player is, and the app's
// window, which a client may raise while the app has set the raise hook (MediaControls).
// Nothing can be quit from the desktop, and there is no track list.
class MediaControlsRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity CONSTANT)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT)
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT)

public:
    explicit MediaControlsRootAdaptor(QObject* object) : QDBusAbstractAdaptor(object) {}

    QString identity() const { return QStringLiteral("Corvane Ostrel"); }
    QString desktopEntry() const { return QStringLiteral("corvane"); }
    bool canQuit() const { return false; }
    bool canRaise() const { return MediaControls::canRaise(); }
    bool hasTrackList() const { return false; }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public Q_SLOTS:
    // Without a raise hook it does nothing, as CanRaise says.
    void Raise() { MediaControls::raise(); }
    // CanQuit says no; a client that calls anyway gets nothing done.
    void Quit() {}
};

} // namespace Corvane::Platform
