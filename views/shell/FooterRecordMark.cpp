/*
 * Mirrors the recording and waiting state of one playback unit, set through SetUnit. Changes
 * arrive through the unit status's PropertyChanged notice, and Refresh signals only when one of
 * the two flags differs.
 */
#include "views/shell/FooterRecordMark.h"

#include "types/LivingItems/ControllerStatus.h"
#include "viewmodel/playback/ViewUnit.h"

namespace Corvane::Views {

FooterRecordMark::FooterRecordMark(QObject* parent) : QObject(parent) {}

QObject* FooterRecordMark::Unit() const { return viewUnit.data(); }

void FooterRecordMark::SetUnit(QObject* value)
{
    auto* unit = qobject_cast<ViewModel::Playback::ViewUnit*>(value);
    if (unit == viewUnit)
        return;
    statusNotice = {};
    viewUnit = unit;
    if (unit) {
        // The callback holds a guarded pointer, so a notice that comes after this object is gone
        // does nothing.
        QPointer<FooterRecordMark> self(this);
        statusNotice = unit->UnitStatus()->PropertyChanged.subscribe([self](const QString& name) {
            if (self && name == u"RecorderStateIndex")
                self->Refresh();
        });
    }
    Q_EMIT unitChanged();
    // The notice tells only of later changes, so the new unit's present state is read here; with
    // no unit both flags become false.
    Refresh();
}

void FooterRecordMark::Refresh()
{
    const auto* status = viewUnit ? viewUnit->UnitStatus().get() : nullptr;
    const bool nowRecording = status && status->IsRecordingInProgress();
    const bool nowWaiting = status && status->IsRecordingInWait();
    if (nowRecording == recording && nowWaiting == waiting)
        return;
    recording = nowRecording;
    waiting = nowWaiting;
    Q_EMIT recordingChanged();
}

} // namespace Corvane::Views
