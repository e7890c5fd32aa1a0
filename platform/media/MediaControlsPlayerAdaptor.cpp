/*
 * Passes the calls of a media client on the bus through to MediaControls. Getters ask the controls
 * anew at each read and slots become button presses, so the adaptor holds no playback state that
 * could go stale.
 */
#include "platform/media/MediaControlsPlayerAdaptor.h"

#include "platform/media/MediaControls.h"

namespace Corvane::Platform {

// The QObject parent given here owns the adaptor, but m_controls is a bare reference: the controls
// must live as long as the adaptor can be called.
MediaControlsPlayerAdaptor::MediaControlsPlayerAdaptor(QObject* object, MediaControls& controls)
    : QDBusAbstractAdaptor(object), m_controls(controls)
{
}

QString MediaControlsPlayerAdaptor::playbackStatus() const { return m_controls.playbackStatusText(); }
QVariantMap MediaControlsPlayerAdaptor::metadata() const { return m_controls.metadata(); }
bool MediaControlsPlayerAdaptor::canGoNext() const { return m_controls.canGoNext(); }
bool MediaControlsPlayerAdaptor::canGoPrevious() const { return m_controls.canGoPrevious(); }

void MediaControlsPlayerAdaptor::Play() { m_controls.press(MediaControls::Button::Play); }
void MediaControlsPlayerAdaptor::Pause() { m_controls.press(MediaControls::Button::Pause); }
// The choice between playing and pausing is left to the controls, so no status is read here first.
void MediaControlsPlayerAdaptor::PlayPause() { m_controls.pressPlayPause(); }
void MediaControlsPlayerAdaptor::Stop() { m_controls.press(MediaControls::Button::Stop); }
void MediaControlsPlayerAdaptor::Next() { m_controls.press(MediaControls::Button::Next); }
void MediaControlsPlayerAdaptor::Previous() { m_controls.press(MediaControls::Button::Previous); }
void MediaControlsPlayerAdaptor::Seek(qlonglong) {}
void MediaControlsPlayerAdaptor::SetPosition(const QDBusObjectPath&, qlonglong) {}
void MediaControlsPlayerAdaptor::OpenUri(const QString&) {}

} // namespace Corvane::Platform
