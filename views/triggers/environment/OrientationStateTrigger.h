#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QScreen>

namespace Corvane::Views {

// Active while the primary screen's orientation matches `orientation`: landscape (also
// inverted) for Landscape, portrait (also inverted) for Portrait; a screen without a known
// orientation makes it inactive. Follows the screen's orientation changes (connected with the
// trigger as context) and evaluates when the property changes.
class OrientationStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Orientations orientation READ Orientation WRITE SetOrientation NOTIFY orientationChanged FINAL)

public:
    enum class Orientations : qint32 { None = 0, Landscape = 1, Portrait = 2 };
    Q_ENUM(Orientations)

    explicit OrientationStateTrigger(QObject* parent = nullptr);

    Orientations Orientation() const { return m_orientation; }
    void SetOrientation(Orientations value);

    void UpdateTrigger(Qt::ScreenOrientation displayOrientation);

Q_SIGNALS:
    void orientationChanged();

private:
    Orientations m_orientation = Orientations::None;
};

} // namespace Corvane::Views
