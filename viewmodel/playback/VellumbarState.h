/*
 * Holds the backdrop's display values as Qt properties a view can bind to, and makes no choice
 * itself. VellumbarUpdater fills the three default pictures in its constructor, then puts one of
 * them, or a cover's address, into the background logo and sets the opacity to match. Values are
 * stored unchecked, so the limit on addresses has to be kept by whoever calls the setters.
 */
#pragma once

#include <QObject>
#include <QString>

namespace Corvane::ViewModel::Playback {

// What the backdrop behind the pages shows: an image address (file:// or qrc: only) and its
// opacity, and the skin's three default pictures. Every setter notifies, also when the value
// stays. UI thread only.
class VellumbarState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool backgroundSkinVisibility READ BackgroundSkinVisibility WRITE SetBackgroundSkinVisibility NOTIFY
                   backgroundSkinVisibilityChanged)
    Q_PROPERTY(double opacityOption READ OpacityOption WRITE SetOpacityOption NOTIFY opacityOptionChanged)
    Q_PROPERTY(QString backgroundLogo READ BackgroundLogo WRITE SetBackgroundLogo NOTIFY backgroundLogoChanged)
    Q_PROPERTY(QString imageSourceForDesktop READ ImageSourceForDesktop WRITE SetImageSourceForDesktop NOTIFY
                   imageSourceForDesktopChanged)
    Q_PROPERTY(QString imageSourceForPhoneDashboard READ ImageSourceForPhoneDashboard WRITE
                   SetImageSourceForPhoneDashboard NOTIFY imageSourceForPhoneDashboardChanged)
    Q_PROPERTY(QString imageSourceForPhoneOther READ ImageSourceForPhoneOther WRITE SetImageSourceForPhoneOther NOTIFY
                   imageSourceForPhoneOtherChanged)

public:
    explicit VellumbarState(QObject* parent = nullptr);

    // True is visible, false collapsed.
    bool BackgroundSkinVisibility() const { return backgroundSkinVisibility; }
    void SetBackgroundSkinVisibility(bool value);
    double OpacityOption() const { return opacityOption; }
    void SetOpacityOption(double value);
    // Refers to the member itself, so the text behind the reference changes with the next
    // SetBackgroundLogo; copy it to keep the old address.
    const QString& BackgroundLogo() const { return backgroundLogo; }
    void SetBackgroundLogo(QString value);
    const QString& ImageSourceForDesktop() const { return imageSourceForDesktop; }
    void SetImageSourceForDesktop(QString value);
    const QString& ImageSourceForPhoneDashboard() const { return imageSourceForPhoneDashboard; }
    void SetImageSourceForPhoneDashboard(QString value);
    const QString& ImageSourceForPhoneOther() const { return imageSourceForPhoneOther; }
    void SetImageSourceForPhoneOther(QString value);

Q_SIGNALS:
    void backgroundSkinVisibilityChanged();
    void opacityOptionChanged();
    void backgroundLogoChanged();
    void imageSourceForDesktopChanged();
    void imageSourceForPhoneDashboardChanged();
    void imageSourceForPhoneOtherChanged();

private:
    bool backgroundSkinVisibility = true;
    // Holds until an updater first applies a picture, which then sets 0.1 for a cover or 1.0 for a
    // default.
    double opacityOption = 0.1;
    QString backgroundLogo = QStringLiteral("");
    QString imageSourceForDesktop = QStringLiteral("");
    // Used on a mobile device while the dashboard is the active page; the next field serves the
    // other pages there.
    QString imageSourceForPhoneDashboard = QStringLiteral("");
    QString imageSourceForPhoneOther = QStringLiteral("");
};

} // namespace Corvane::ViewModel::Playback
