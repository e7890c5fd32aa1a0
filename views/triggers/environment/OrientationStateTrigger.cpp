/*
 * Turns the screen's orientation into landscape or portrait and compares it with the wanted one,
 * at each orientation signal and when the wish changes.
 */
#include "views/triggers/environment/OrientationStateTrigger.h"

#include <QGuiApplication>

namespace Corvane::Views {

OrientationStateTrigger::OrientationStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    // There may be no primary screen; then nothing is connected.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::orientationChanged, this, &OrientationStateTrigger::UpdateTrigger);
}

void OrientationStateTrigger::SetOrientation(Orientations value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        UpdateTrigger(screen->orientation());
    Q_EMIT orientationChanged();
}

void OrientationStateTrigger::UpdateTrigger(Qt::ScreenOrientation displayOrientation)
{
    switch (displayOrientation) {
    // This value names no direction, so neither wish can match it.
    case Qt::PrimaryOrientation:
        SetIsActive(false);
        break;
    case Qt::LandscapeOrientation:
    // Upside-down counts the same: a wish of Landscape is active for InvertedLandscapeOrientation
    // too.
    case Qt::InvertedLandscapeOrientation:
        SetIsActive(m_orientation == Orientations::Landscape);
        break;
    case Qt::PortraitOrientation:
    case Qt::InvertedPortraitOrientation:
        SetIsActive(m_orientation == Orientations::Portrait);
        break;
    }
}

} // namespace Corvane::Views
