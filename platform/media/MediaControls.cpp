/*
 * Presents a media player on the session bus. Setters fill a staged state; update() compares it
 * with the published one, makes it the published one and sends the differences as a single signal.
 * Calls from the bus come back through press(), pressPlayPause() and raise(), where exceptions
 * from the app's handlers are caught and logged. Registration takes both an object and a name, and
 * is undone by the destructor.
 */
#include "platform/media/MediaControls.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaControlsPlayerAdaptor.h"
#include "platform/media/MediaControlsRootAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

namespace Corvane::Platform {

namespace {

const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Other processes can open only addresses of their own reach: no package or app-internal schemes.
bool isShareableArt(const QString& url)
{
    // An address with no scheme, such as a bare path, yields an empty one and is refused.
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

std::function<void()>& raiseHook()
{
    // One hook for the whole process, created on first use and not locked, so it relies on the
    // single-thread rule.
    static std::function<void()> hook;
    return hook;
}

} // namespace

MediaControls::MediaControls(QObject* parent) : QObject(parent)
{
    m_root = new MediaControlsRootAdaptor(this);
    m_player = new MediaControlsPlayerAdaptor(this, *this);
}

MediaControls::~MediaControls() { unregisterFromBus(); }

void MediaControls::unregisterFromBus()
{
    // Without this check, controls that never registered would take down the object of others in
    // the same process, since the session connection is shared.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(m_busName);
    m_registered = false;
    m_busName.clear();
}

bool MediaControls::registerOnBus()
{
    if (m_registered)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        diagnosticLog(QStringLiteral("MediaControls: no session bus, the desktop's media controls stay off"));
        return false;
    }
    // The object comes before the name, so a client that sees the name appear already finds a
    // player behind it.
    if (!bus.registerObject(ObjectPath, this)) {
        diagnosticLog(QStringLiteral("MediaControls: the player object could not be registered - ")
                      + bus.lastError().message());
        return false;
    }
    QString name = ServiceName;
    if (!bus.registerService(name)) {
        // The process id sets this name apart: process 4242 asks for the service name followed by
        // ".instance4242".
        name = ServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        if (!bus.registerService(name)) {
            diagnosticLog(QStringLiteral("MediaControls: no player name could be had on the bus - ")
                          + bus.lastError().message());
            // Takes back the first step, so a failed call leaves nothing behind and can be
            // repeated.
            bus.unregisterObject(ObjectPath);
            return false;
        }
    }
    m_busName = name;
    m_registered = true;
    return true;
}

void MediaControls::update()
{
    QVariantMap changed;
    const Display& next = m_staged;
    if (next.status != m_published.status)
        changed.insert(QStringLiteral("PlaybackStatus"), statusText(next.status));
    // Compares the finished maps, not the fields: going from no art to an address that is refused
    // changes nothing visible and sends nothing.
    const QVariantMap nextMetadata = metadataOf(next);
    if (nextMetadata != metadataOf(m_published))
        changed.insert(QStringLiteral("Metadata"), nextMetadata);
    if (next.nextEnabled != m_published.nextEnabled)
        changed.insert(QStringLiteral("CanGoNext"), next.nextEnabled);
    if (next.previousEnabled != m_published.previousEnabled)
        changed.insert(QStringLiteral("CanGoPrevious"), next.previousEnabled);
    // Stored before the early return, so the state is current even while unregistered, and before
    // sending, so a client that reads back on the signal gets the new values.
    m_published = next;
    if (changed.isEmpty() || !m_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last argument lists properties that changed without a value being sent; it is empty
    // because each change carries its value.
    signal << PlayerInterface << changed << QStringList();
    if (!QDBusConnection::sessionBus().send(signal))
        diagnosticLog(QStringLiteral("MediaControls: the change could not be sent on the bus"));
}

QString MediaControls::playbackStatusText() const { return statusText(m_published.status); }

QVariantMap MediaControls::metadata() const { return metadataOf(m_published); }

QVariantMap MediaControls::metadataOf(const Display& display)
{
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath(display.trackUid))));
    map.insert(QStringLiteral("xesam:title"), display.title);
    // MPRIS defines the artist as a list of strings, so even a single name is wrapped.
    map.insert(QStringLiteral("xesam:artist"), QStringList{display.artist});
    if (isShareableArt(display.artUrl))
        map.insert(QStringLiteral("mpris:artUrl"), display.artUrl);
    return map;
}

QString MediaControls::trackPath(const QString& uid)
{
    // Object paths allow only letters, digits and underscores between slashes, and hex stays
    // within those: "a-1" becomes "612d31". An empty last part is not allowed either, hence the
    // underscore, which hex never produces.
    const QByteArray hex = uid.toUtf8().toHex();
    return TrackPathPrefix + (hex.isEmpty() ? QStringLiteral("_") : QString::fromLatin1(hex));
}

QString MediaControls::statusText(PlaybackStatus status)
{
    switch (status) {
    case PlaybackStatus::Playing:
        return QStringLiteral("Playing");
    case PlaybackStatus::Paused:
        return QStringLiteral("Paused");
    // MPRIS knows only three states, so these are all reported as stopped.
    case PlaybackStatus::Closed:
    case PlaybackStatus::Changing:
    case PlaybackStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

void MediaControls::press(Button button)
{
    try {
        ButtonPressed.raise(button);
    } catch (...) {
        diagnosticLog(QStringLiteral("MediaControls: a button handler failed - ") +
                      exceptionText(std::current_exception()));
    }
}

void MediaControls::setRaiseHook(std::function<void()> hook) { raiseHook() = std::move(hook); }

bool MediaControls::canRaise() { return static_cast<bool>(raiseHook()); }

void MediaControls::raise()
{
    // A copy: the hook may replace itself while it runs.
    const std::function<void()> hook = raiseHook();
    if (!hook)
        return;
    try {
        hook();
    } catch (...) {
        diagnosticLog(QStringLiteral("MediaControls: raising the window failed - ")
                      + exceptionText(std::current_exception()));
    }
}

void MediaControls::pressPlayPause()
{
    // Goes by the published status, which is what the client saw: with Playing staged but not yet
    // updated, this still presses Play.
    press(m_published.status == PlaybackStatus::Playing ? Button::Pause : Button::Play);
}

} // namespace Corvane::Platform
