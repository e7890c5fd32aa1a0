#pragma once

#include "views/pages/BrowsePageFrame.h"
#include "views/pages/SingleRadioPage.h"

namespace Corvane::Types::Local {
class BroadcastLocalSingleFileEntity;
}

namespace Corvane::Views {

class VideoGridContainer;

// One of the user's own files (a recorded song or stream, a downloaded episode, audio or
// video): the header unit's cover and texts, the position slider, previous, play/pause and
// next through the recordings lists, the video in the page and its full window. Arriving with
// a file shows it in the header and starts it when nothing plays.
class SingleLocalPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(SingleLocalPageBase)
    Q_PROPERTY(int CoverWidth READ CoverWidth NOTIFY CoverWidthChanged)
    Q_PROPERTY(int CoverHeight READ CoverHeight NOTIFY CoverHeightChanged)
    Q_PROPERTY(int SliderWidth READ SliderWidth NOTIFY SliderWidthChanged)
    // 48, or 96 in the big size class; the markup's size states set it.
    Q_PROPERTY(int toolbarHeight READ ToolbarHeight WRITE SetToolbarHeight NOTIFY toolbarHeightChanged)

public:
    // The same classes as the single station page's.
    using PageContentStates = SingleRadioPage::PageContentStates;
    static constexpr int FOOTER_HEIGHT = SingleRadioPage::FOOTER_HEIGHT;
    static constexpr int PHONE_MEDIA_INFORMATION_AREA_HEIGHT = 66;
    static constexpr int PHONE_MEDIA_BUTTONS_AREA_HEIGHT = 60;
    static constexpr int PHONE_BOTTOM_SAPACE_AREA_HEIGHT = 12;
    static constexpr int PHONE_MEDIA_BUTTONS_AREA_WIDTH = 360;

    struct Layout {
        int coverWidth;
        int coverHeight;
        int sliderWidth;
    };
    // w and h: the usable width and height of the content; previousSlider is kept where the
    // state gives none.
    static Layout CalculateParametersForSingleViewPage(PageContentStates state, double w, double h,
                                                       int previousSlider);

    explicit SingleLocalPage(QQuickItem* parent = nullptr);
    ~SingleLocalPage() override;

    int CoverWidth() const { return coverWidth; }
    int CoverHeight() const { return coverHeight; }
    int SliderWidth() const { return sliderWidth; }
    int ToolbarHeight() const { return toolbarHeight; }
    void SetToolbarHeight(int value);
    PageContentStates ContentState() const { return pageContentState; }
    const std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity>& File() const { return singleLocalView; }

    Q_INVOKABLE void playPauseButton_Click();
    Q_INVOKABLE void nextButton_Click() { NextPrevious(true); }
    Q_INVOKABLE void previousButton_Click() { NextPrevious(false); }
    Q_INVOKABLE void fullWindow_Click();
    // The slider's value is the position in seconds.
    Q_INVOKABLE void positionSlider_ManipulationStarted();
    Q_INVOKABLE void positionSlider_ValueChanged(double seconds);
    Q_INVOKABLE void positionSlider_ManipulationCompleted();
    Q_INVOKABLE void positionSlider_Tapped(double seconds);

Q_SIGNALS:
    void CoverWidthChanged();
    void CoverHeightChanged();
    void SliderWidthChanged();
    void toolbarHeightChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("SingleLocalPage"); }
    ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter) override;
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item) override { co_return; }
    void PlayItem(const Item&) override {}
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView() override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView() override;
    QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void ActivateContentTriggers();
    void NextPrevious(bool next);
    void Seek(double seconds);
    VideoGridContainer* VideoContainer() const;

    std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> singleLocalView;
    bool isManipulationStarted = false;
    // Whether the player played when the thumb was grabbed: only then does the release resume.
    bool playedBeforeManipulation = false;
    int coverWidth = 0;
    int coverHeight = 0;
    int sliderWidth = 0;
    int toolbarHeight = 48;
    PageContentStates pageContentState = PageContentStates::Content_Portrait_Big_Desktop_State;
};

} // namespace Corvane::Views
