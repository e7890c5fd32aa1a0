#pragma once

#include "views/pages/BrowsePageFrame.h"

namespace Corvane::Types::Radio {
class BroadcastRadioSingleStationEntity;
}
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

    // True when the record menu is to be opened (nothing records the station).
    Q_INVOKABLE bool recordButton_Click();
    Q_INVOKABLE void recordContinueButton_Click() { StartRecord(false); }
    Q_INVOKABLE void recordApartButton_Click() { StartRecord(true); }
    Q_INVOKABLE void favButton_Click();

Q_SIGNALS:
    void CoverWidthChanged();
    void CoverHeightChanged();
    void toolbarHeightChanged();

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
    void StartRecord(bool apart);

    Station station;
    int coverWidth = 0;
    int coverHeight = 0;
    int toolbarHeight = 48;
    QPointer<QQuickItem> footer;
    QMetaObject::Connection footerFollow;
};

} // namespace Corvane::Views
