#pragma once

#include "platform/core/EventSubscription.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Corvane::ViewModel::Playback {
class ViewUnit;
}

namespace Corvane::Views {

// The now-playing bar's record mark: whether the playing unit's station is being recorded,
// read from the unit's live status, which has no notices of its own for the markup. Waiting
// for the first song boundary counts as recording; `waiting` tells it apart. UI thread only.
class FooterRecordMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* unit READ Unit WRITE SetUnit NOTIFY unitChanged)
    Q_PROPERTY(bool recording READ Recording NOTIFY recordingChanged)
    Q_PROPERTY(bool waiting READ Waiting NOTIFY recordingChanged)

public:
    explicit FooterRecordMark(QObject* parent = nullptr);

    QObject* Unit() const;
    void SetUnit(QObject* value);
    bool Recording() const { return recording; }
    bool Waiting() const { return waiting; }

Q_SIGNALS:
    void unitChanged();
    void recordingChanged();

private:
    void Refresh();

    QPointer<ViewModel::Playback::ViewUnit> viewUnit;
    Platform::EventSubscription statusNotice;
    bool recording = false;
    bool waiting = false;
};

} // namespace Corvane::Views
