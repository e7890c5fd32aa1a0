/*
 * Each setter stores its value first and emits its signal second, without comparing, so a handler
 * that reads the property back already finds the new value.
 */
#include "viewmodel/playback/VellumbarState.h"

#include <utility>

namespace Corvane::ViewModel::Playback {

VellumbarState::VellumbarState(QObject* parent) : QObject(parent) {}

void VellumbarState::SetBackgroundSkinVisibility(bool value)
{
    backgroundSkinVisibility = value;
    Q_EMIT backgroundSkinVisibilityChanged();
}

void VellumbarState::SetOpacityOption(double value)
{
    opacityOption = value;
    Q_EMIT opacityOptionChanged();
}

// The text comes by value, so a caller may pass a reference to one of this object's own pictures:
// the parameter is a separate string before the member is overwritten.
void VellumbarState::SetBackgroundLogo(QString value)
{
    backgroundLogo = std::move(value);
    Q_EMIT backgroundLogoChanged();
}

void VellumbarState::SetImageSourceForDesktop(QString value)
{
    imageSourceForDesktop = std::move(value);
    Q_EMIT imageSourceForDesktopChanged();
}

void VellumbarState::SetImageSourceForPhoneDashboard(QString value)
{
    imageSourceForPhoneDashboard = std::move(value);
    Q_EMIT imageSourceForPhoneDashboardChanged();
}

void VellumbarState::SetImageSourceForPhoneOther(QString value)
{
    imageSourceForPhoneOther = std::move(value);
    Q_EMIT imageSourceForPhoneOtherChanged();
}

} // namespace Corvane::ViewModel::Playback
