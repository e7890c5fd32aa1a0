#pragma once

#include "views/pages/BrowsePageFrame.h"

#include <QString>

namespace Corvane::ViewModel {
class PodcastNavigationViewModel;
}

namespace Corvane::Views {

// The podcast catalogue: the radio page's browse list with podcast values, plus the media-type
// filter (three toolbar toggles and the compact button's menu, both showing the stored
// "PodcastMediaType") and the button that opens the language settings. A podcast opens the
// episode page; a double tap plays or stops a podcast in place. The page filters nothing
// itself: a change of the media type asks the server for the list again.
//
// Until the load has ended, and while the page resets its own media-type controls, the
// media-type and layout clicks do nothing.
class PodcastPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(PodcastPageBase)
    // The path data of the compact button's icon for the media type shown.
    Q_PROPERTY(QString MediaTypeButtonIcon READ MediaTypeButtonIcon NOTIFY MediaTypeButtonIconChanged)
    Q_PROPERTY(bool isReadyFoItemSelection READ IsReadyFoItemSelection NOTIFY isReadyFoItemSelectionChanged)

public:
    static inline const QString MEDIA_TYPE_ALL = QStringLiteral("all");
    static inline const QString MEDIA_TYPE_AUDIO = QStringLiteral("audio");
    static inline const QString MEDIA_TYPE_VIDEO = QStringLiteral("video");

    // The icon key of a media type; anything but "audio" and "video" shows as "all".
    static QString MediaTypeIconKey(const QString& mediaType);
    // The media type a value stands for: "audio", "video", else "all".
    static QString KnownMediaType(const QString& mediaType);

    explicit PodcastPage(QQuickItem* parent = nullptr);
    ~PodcastPage() override;

    QString MediaTypeButtonIcon() const { return mediaTypeButtonIcon; }
    bool IsReadyFoItemSelection() const { return isReadyFoItemSelection; }

    // The markup's media-type controls: each an object with "checked" and its value in "tag".
    Q_INVOKABLE void addMediaTypeToggle(QObject* toggle);
    Q_INVOKABLE void addMediaTypeMenuItem(QObject* menuItem);
    Q_INVOKABLE void AppBarToggleButtonMediaType_Click(QObject* toggle);
    Q_INVOKABLE void mediaTypeToggleMenuItem_Click(QObject* menuItem);
    // The compact button opens its menu (the markup's "mediaTypeMenu" below the button).
    Q_INVOKABLE void mediaTypeButton_Click(QObject* button);
    Q_INVOKABLE void AppBarButtonLanguageLimitation_Click();
    // The layout toggles react only once the page is ready.
    Q_INVOKABLE void AppBarToggleButton_Click(QObject* toggle);

Q_SIGNALS:
    void MediaTypeButtonIconChanged();
    void isReadyFoItemSelectionChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("PodcastPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item item) override;
    void PlayItem(const Item& item) override;

    ViewModel::ListPageNavigation* BrowseNavigation() const override;
    QString BreadcrumbBasePath() const override;
    QString NavigationResource() const override { return QStringLiteral("podcast"); }
    QCoro::Task<> Search(QString query) override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView() override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView() override;
    QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const override;
    void ClearSearchQuery() override;

private:
    ViewModel::PodcastNavigationViewModel* Podcast() const;
    void SetMediaTypeButtonIcon(const QString& value);
    void SetReady(bool ready);
    // The compact button and its menu from the stored value.
    void LoadPodcastMediaTypeForToolBarButton();
    // The toolbar toggles from the stored value.
    void LoadPodcastMediaTypeForToolCommandBar();
    // The list again with the stored type, then the controls from it.
    QCoro::Task<> RefreshForMediaType(QString handler, unsigned arrival);

    QString mediaTypeButtonIcon;
    bool isReadyFoItemSelection = false;
    std::vector<QPointer<QObject>> mediaTypeToggles;
    std::vector<QPointer<QObject>> mediaTypeMenuItems;
};

} // namespace Corvane::Views
