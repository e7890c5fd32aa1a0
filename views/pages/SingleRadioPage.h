#pragma once

#include "common/RequestKinds.h"
#include "views/pages/BrowsePageFrame.h"

namespace Corvane::Types::Radio {
class BroadcastRadioSingleStationEntity;
class BroadcastRadioStream;
} // namespace Corvane::Types::Radio
namespace Corvane::ViewModel::Playback {
class ViewUnit;
}

namespace Corvane::Views {

// One station: the cover sized by the page and the device, the header unit's texts, the
// record button with its menu, favour, and the station search that hands its result to the
// radio page. The content state puts the cover above or beside the texts.
class SingleRadioPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(SingleRadioPageBase)
    Q_PROPERTY(int CoverWidth READ CoverWidth NOTIFY CoverWidthChanged)
    Q_PROPERTY(int CoverHeight READ CoverHeight NOTIFY CoverHeightChanged)
    // 48, or 96 in the big size class; the markup's size states set it.
    Q_PROPERTY(int toolbarHeight READ ToolbarHeight WRITE SetToolbarHeight NOTIFY toolbarHeightChanged)
    // Of the station the header shows: its type and bitrate ("MP3 · 128 kbps") and its flag.
    Q_PROPERTY(QString streamChip READ StreamChip NOTIFY headerStationChanged)
    Q_PROPERTY(QString stationFlag READ StationFlag NOTIFY headerStationChanged)

public:
    enum class PageContentStates {
        Content_Portrait_Big_Desktop_State,
        Content_Portrait_Small_Desktop_State,
        Content_Landscape_Big_Desktop_State,
        Content_Landscape_Small_Desktop_State,
        Content_Puny_Desktop_State,
        Content_Portrait_Phone_State,
        Content_Landscape_Phone_State,
    };
    static constexpr int FOOTER_HEIGHT = 86;
    static inline const QString CONTENT_STATES_GROUP = QStringLiteral("ContentStates");

    struct Cover {
        int width;
        int height;
    };
    // w and h: the usable width and height of the content.
    static PageContentStates GetPageContentStates(double w, double h, bool phone);
    static Cover CalculateCover(PageContentStates state, double w, double h);
    static QString ContentStateName(PageContentStates state);

    explicit SingleRadioPage(QQuickItem* parent = nullptr);
    ~SingleRadioPage() override;

    int CoverWidth() const { return coverWidth; }
    int CoverHeight() const { return coverHeight; }
    int ToolbarHeight() const { return toolbarHeight; }
    void SetToolbarHeight(int value);
    QString StreamChip() const;
    QString StationFlag() const;

    // True when the record menu is to be opened (nothing records the station).
    Q_INVOKABLE bool recordButton_Click();
    Q_INVOKABLE void recordContinueButton_Click() { StartRecord(false); }
    Q_INVOKABLE void recordApartButton_Click() { StartRecord(true); }
    Q_INVOKABLE void favButton_Click();
    // Play or pause the station the header shows; previous and next ask the server and start
    // the station it names.
    Q_INVOKABLE void playPauseButton_Click();
    Q_INVOKABLE void previousButton_Click();
    Q_INVOKABLE void nextButton_Click();

Q_SIGNALS:
    void CoverWidthChanged();
    void CoverHeightChanged();
    void toolbarHeightChanged();
    void headerStationChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("SingleRadioPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item) override { co_return; }
    void PlayItem(const Item&) override {}
    QCoro::Task<> Search(QString query) override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView() override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView() override;
    QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;
    void ActivateContentTriggers();
    void FollowFooter(bool follow);
    // The header unit's station, or none (logged) when the unit has no status or station.
    Station HeaderStation(const QString& handler) const;
    ViewModel::Playback::ViewUnit* HeaderUnit() const;
    // The stream of the header's station, or none.
    const Types::Radio::BroadcastRadioStream* HeaderStream() const;
    void StartRecord(bool apart);
    void NavigateNextPrevious(Common::RequestType direction, const QString& handler);
    // Lets a flow of the view model run on; a failure is logged under the handler's name.
    void RunFlow(const QString& handler, QCoro::Task<> flow);

    Station station;
    int coverWidth = 0;
    int coverHeight = 0;
    int toolbarHeight = 48;
    QPointer<QQuickItem> footer;
    QMetaObject::Connection footerFollow;
    QMetaObject::Connection headerFollow;
};

} // namespace Corvane::Views
