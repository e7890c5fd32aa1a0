#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace Corvane::Platform {

class MediaControls;

// The player interface of the media controls' bus object: what the controls published and the
// buttons. Properties read the published state of the controls; methods become button presses.
// Seeking, positions and the volume are not offered.
class MediaControlsPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ alwaysTrue)
    Q_PROPERTY(bool CanPause READ alwaysTrue)
    Q_PROPERTY(bool CanSeek READ alwaysFalse)
    Q_PROPERTY(bool CanControl READ alwaysTrue)

public:
    MediaControlsPlayerAdaptor(QObject* object, MediaControls& controls);

    QString playbackStatus() const;
    double rate() const { return 1.0; }
    QVariantMap metadata() const;
    qlonglong position() const { return 0; }
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool alwaysTrue() const { return true; }
    bool alwaysFalse() const { return false; }

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // CanSeek is false: both do nothing.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    // No address is opened from outside.
    void OpenUri(const QString& uri);

Q_SIGNALS:
    void Seeked(qlonglong position);

private:
    MediaControls& m_controls;
};

} // namespace Corvane::Platform
