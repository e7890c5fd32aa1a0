#pragma once

#include "viewmodel/playback/VellumbarState.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace Corvane::ViewModel {
class ActivePageModel;
}

namespace Corvane::ViewModel::Playback {

// The skin's default backdrop pictures, as image addresses (qrc: or file://).
struct VellumbarBackgrounds {
    QString desktop;
    QString phoneDashboard;
    QString phoneOther;
};

// Decides what the backdrop behind the pages shows: under the "Tessaro" theme the cover of the
// item that plays, else its logo, faintly; otherwise, and when neither can be shown, the skin's
// default picture at full opacity.
//
// Covers and logos come from the server: only an http(s) address is fetched (through the image
// helper, into the local image cache), and the backdrop is then given the cached file as file://;
// an app resource ("ms-appx:///…") becomes its qrc: address. Anything else (file:, javascript:,
// data:, …) is never handed to the view. A fetch that fails falls back to the logo, then the
// default; a later SetCovers wins over a fetch still running.
//
// Threading: UI thread only.
class VellumbarUpdater : public QObject {
    Q_OBJECT

public:
    static constexpr double DEFAULT_OPACITY = 1.0;
    static constexpr double COVER_OPACITY = 0.1;

    // The image cache is the app's local folder.
    VellumbarUpdater(ActivePageModel& activePage, VellumbarBackgrounds backgrounds = {});
    VellumbarUpdater(ActivePageModel& activePage, VellumbarBackgrounds backgrounds, QString cacheFolder);

    VellumbarState* VellumbarComponentState() const { return vellumbarComponentState.get(); }

    void SetCovers(const QString& cover, const QString& logo);
    // Reads the theme again.
    void TurnOnOffVellumbarComponent();

    // The address the backdrop may show for a server's image address: qrc: for an app resource,
    // empty for what is not shown (a placeholder, or a scheme other than http(s)); an http(s)
    // address is returned as it is and needs fetching first.
    static QString ShowableAddress(const QString& address);
    // The file name under which an http(s) image is cached.
    static QString CacheFileName(const QString& address);

Q_SIGNALS:
    // A SetCovers has been fully applied (a fetch it needed included).
    void coversApplied();

private:
    void SetDefaultCovers();
    void ShowCover(const QString& address);
    QCoro::Task<> ApplyCovers(QStringList candidates, quint64 generation);

    ActivePageModel& activePage;
    const QString cacheFolder;
    const std::unique_ptr<VellumbarState> vellumbarComponentState;
    bool isVellumbarActive = false;
    // Counts SetCovers calls, so that a fetch finishing late does not undo a newer call.
    quint64 generation = 0;
};

} // namespace Corvane::ViewModel::Playback
