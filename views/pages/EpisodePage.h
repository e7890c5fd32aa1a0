#pragma once

#include "common/ControllerStates.h"
#include "platform/core/EventSubscription.h"
#include "views/pages/BrowsePageFrame.h"
#include "views/pages/EpisodeLayout.h"
#include "views/pages/PositionSliderDrag.h"

#include <QMarginsF>

namespace Corvane::Types::Podcast::Podcast {
class BroadcastPodcastSinglePodcastView;
class BroadcastPodcastPodcast;
} // namespace Corvane::Types::Podcast::Podcast
namespace Corvane::Types::Podcast::Episode {
class BroadcastPodcastEpisode;
}
namespace Corvane::ViewModel {
class EpisodeNavigationViewModel;
}
namespace Corvane::Platform {
class MediaPlayer;
}
namespace Corvane::ViewModel::Playback {
class EpisodePlayback;
}

namespace Corvane::Views {

// One podcast: its cover and texts, its episodes as tiles or a list, the selected episode
// with the player area (position slider, previous, play/pause, next, download, full window)
// and, while another episode of the podcast plays, that one too. The search hands its hits to
// the podcast page; home and back open it when the server answers with a podcast list.
//
// A video episode plays in the page's video area; full window takes the area over the whole
// screen with its own transport (back, play/pause, the position slider), and Escape leaves it.
//
// The layout follows the page's size: a height band and one or two columns decide the visual
// states, the tile width and the video size. A failed load takes the "Loading…" pane down and
// leaves the page usable. "immediately_start_to_play" plays once, at the load that uses it.
class VideoGridContainer;

class EpisodePage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(EpisodePageBase)
    Q_PROPERTY(int PodcastCoverSize READ PodcastCoverSize CONSTANT)
    Q_PROPERTY(int VideoElementWidth READ VideoElementWidth NOTIFY VideoElementWidthChanged)
    Q_PROPERTY(int VideoElementHeight READ VideoElementHeight NOTIFY VideoElementHeightChanged)
    Q_PROPERTY(int EpisodeTileWidth READ EpisodeTileWidth NOTIFY EpisodeTileWidthChanged)
    Q_PROPERTY(int EpisodeTileHeight READ EpisodeTileHeight NOTIFY EpisodeTileHeightChanged)
    // The header unit's download state in words ("" when none runs).
    Q_PROPERTY(QString downloadStateText READ DownloadStateText NOTIFY downloadStateChanged)
    Q_PROPERTY(int downloadStateIndex READ DownloadStateIndex NOTIFY downloadStateChanged)
    Q_PROPERTY(bool isManipulationStarted READ IsManipulationStarted NOTIFY isManipulationStartedChanged)
    // The episode flow's visibilities and line limits of the selected and played episode areas.
    Q_PROPERTY(QObject* uiElements READ UiElements NOTIFY uiElementsChanged)
    // The podcast's and the selected episode's texts from the page state.
    Q_PROPERTY(QString podcastName READ PodcastName NOTIFY textsChanged)
    Q_PROPERTY(QString podcastAuthor READ PodcastAuthor NOTIFY textsChanged)
    Q_PROPERTY(QString podcastDescription READ PodcastDescription NOTIFY textsChanged)
    Q_PROPERTY(int episodesCount READ EpisodesCount NOTIFY textsChanged)
    Q_PROPERTY(QString selectedEpisodeName READ SelectedEpisodeName NOTIFY textsChanged)
    Q_PROPERTY(QString selectedEpisodePubDate READ SelectedEpisodePubDate NOTIFY textsChanged)
    Q_PROPERTY(QString selectedEpisodeDescription READ SelectedEpisodeDescription NOTIFY textsChanged)

public:
    using ColumnStates = EpisodeLayout::ColumnStates;
    using ContentStates = Common::ContentStates;
    enum class DownloadAction { Start, Cancel, Nothing };

    static constexpr int PODCAST_COVER_SIZE = 200;
    static inline const QString IMMEDIATELY_START_TO_PLAY = QStringLiteral("immediately_start_to_play");
    static inline const QString COLUMN_STATES_GROUP = QStringLiteral("ColumnTriggers");
    static inline const QString CONTENT_STATES_GROUP = QStringLiteral("LayoutTriggers");
    static inline const QString DOWNLOAD_ERROR_TITLE = QStringLiteral("Error during downloading the episode.");
    static inline const QString DOWNLOAD_ERROR_TEXT = QStringLiteral("EPISODE ERROR");

    // What a click of the download button does in a download state.
    static DownloadAction DownloadActionFor(Common::ShadowDownloaderState state);
    // The text beside the download button in a download state; empty while none runs.
    static QString DownloadStateTextFor(Common::ShadowDownloaderState state);

    explicit EpisodePage(QQuickItem* parent = nullptr);
    ~EpisodePage() override;

    int PodcastCoverSize() const { return PODCAST_COVER_SIZE; }
    int VideoElementWidth() const { return videoElementWidth; }
    int VideoElementHeight() const { return videoElementHeight; }
    int EpisodeTileWidth() const { return episodeTileWidth; }
    int EpisodeTileHeight() const { return episodeTileHeight; }
    QString DownloadStateText() const;
    int DownloadStateIndex() const;
    bool IsManipulationStarted() const { return sliderDrag.IsManipulationStarted(); }
    QString PodcastName() const;
    QString PodcastAuthor() const;
    QString PodcastDescription() const;
    int EpisodesCount() const;
    QString SelectedEpisodeName() const;
    QString SelectedEpisodePubDate() const;
    QString SelectedEpisodeDescription() const;
    ColumnStates ColumnState() const { return columnState; }
    ContentStates ContentState() const { return contentState; }
    bool ImmediatelyStartToPlay() const { return immediatelyStartToPlay; }
    QObject* UiElements() const;

    // The player area. The slider's pressed state, the values a drag moves it to and a tap's
    // value (seconds).
    Q_INVOKABLE void positionSlider_PressedChanged(bool pressed);
    Q_INVOKABLE void positionSlider_Moved(double seconds);
    Q_INVOKABLE void positionSlider_Tapped(double seconds);
    Q_INVOKABLE void playPauseButton_Click();
    Q_INVOKABLE void nextButton_Click() { NextPrevious(true); }
    Q_INVOKABLE void previousButton_Click() { NextPrevious(false); }
    Q_INVOKABLE void fullWindow_Click();
    // The full window's own transport: back to the page (its button and Escape), and a pause
    // or resume of the video that keeps it in the window.
    Q_INVOKABLE void fullWindowBack_Click();
    Q_INVOKABLE void fullWindowPlayPause_Click();
    // The playing episode's name or date: the list selects the playing episode.
    Q_INVOKABLE void playedEpisodeArea_Tapped();
    // The markup's selection adapters of the tiles and the list.
    Q_INVOKABLE void setEpisodeViews(QObject* gridSelection, QObject* listSelection);
    Q_INVOKABLE void downloadButton_Click();
    Q_INVOKABLE void favButton_Click();
    // The episode list again when the style changes.
    Q_INVOKABLE void AppBarToggleButton_Click(QObject* toggle);

Q_SIGNALS:
    void VideoElementWidthChanged();
    void VideoElementHeightChanged();
    void EpisodeTileWidthChanged();
    void EpisodeTileHeightChanged();
    void downloadStateChanged();
    void isManipulationStartedChanged();
    void textsChanged();
    void uiElementsChanged();

protected:
    QString PageClassName() const override { return QStringLiteral("EpisodePage"); }
    ViewModel::CorvaneViewModel* ViewModelOf(const QVariant& parameter) override;
    void Arrived() override;
    // The arrival drops the last podcast's episodes before the markup binds to them.
    bool BindsAfterArrival() const override { return true; }
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item item) override;
    void PlayItem(const Item& item) override;
    QCoro::Task<> Search(QString query) override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView() override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView() override;
    QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    using PodcastView = std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>;

    ViewModel::EpisodeNavigationViewModel* EpisodeNavigation() const;
    Platform::MediaPlayer* CurrentPlayer() const;
    std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastPodcast> ShownPodcast() const;
    std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisode> SelectedEpisode() const;
    // The header unit from the selected episode, the footer and the list's live states.
    void FillHeader();
    void ActivateContentTriggersAfterSizeChanged();
    void FollowHeaderStatus(bool follow);
    QCoro::Task<> PlayAfterDetail(Item item, unsigned arrival);
    QCoro::Task<> ReloadEpisodes(unsigned arrival);
    QCoro::Task<> DownloadOrCancel(QString episodeUid, DownloadAction action);
    void NextPrevious(bool next);
    ViewModel::Playback::EpisodePlayback* EpisodeFlow() const;
    // One or two episode views for the content state.
    QCoro::Task<> SetDualEpisodesStates();
    void LinkThePlayingEpisode();
    void SetVideoElementSize(QSize size);
    VideoGridContainer* VideoContainer() const;
    // The player's video output needs its item before a video episode opens: the header's
    // video gets the page's area before it is started.
    void PlaceVideoForTheHeader();
    void SetEpisodeTileSize(int width, int height);

    PodcastView singlePodcastView;
    bool immediatelyStartToPlay = false;
    QMarginsF pagePadding;
    double defaultEpisodeTileWidth = 0;
    double defaultEpisodeTileHeight = 0;
    ColumnStates columnState = ColumnStates::OneColumn;
    ContentStates contentState = ContentStates::State0;
    int videoElementWidth = 0;
    int videoElementHeight = 0;
    int episodeTileWidth = 0;
    int episodeTileHeight = 0;
    PositionSliderDrag sliderDrag;
    QPointer<QObject> gridSelection;
    QPointer<QObject> listSelection;
    Platform::EventSubscription headerStatusSubscription;
    bool stateFollowed = false;
};

} // namespace Corvane::Views
