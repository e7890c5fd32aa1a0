/*
 * Holds the bindable layout values of the episode page together with two plain pointers to its
 * list controls. EpisodePlayback owns an instance and writes the values in groups: one layout for
 * the selected episode alone, another for a selected and a playing episode side by side. The
 * pointers and the linking flag are no Qt properties, so bindings cannot follow them; they serve
 * C++ callers such as EpisodePlayback::LinkSelectedItem().
 */
#pragma once

#include <QObject>

namespace Corvane::ViewModel::Ports {
// A forward declaration is enough here, as only pointers are kept; code that calls through them
// must include the port's header.
class ListSelection;
}

namespace Corvane::ViewModel::Playback {

// The episode page's layout state: which texts show, how many lines the descriptions take, and
// the page's grid and list, which the episode flows select in. A visibility is true for visible.
// Every notifying setter notifies, also when the value stays. UI thread only.
class EpisodePageUIElementsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool selectedEpisodeNameAreaVisibility READ SelectedEpisodeNameAreaVisibility WRITE SetSelectedEpisodeNameAreaVisibility NOTIFY selectedEpisodeNameAreaVisibilityChanged)
    Q_PROPERTY(bool playedEpisodeNameAreaVisibility READ PlayedEpisodeNameAreaVisibility WRITE SetPlayedEpisodeNameAreaVisibility NOTIFY playedEpisodeNameAreaVisibilityChanged)
    Q_PROPERTY(bool selectedEpisodePubDateVisibility READ SelectedEpisodePubDateVisibility WRITE SetSelectedEpisodePubDateVisibility NOTIFY selectedEpisodePubDateVisibilityChanged)
    Q_PROPERTY(bool playedEpisodePubDateVisibility READ PlayedEpisodePubDateVisibility WRITE SetPlayedEpisodePubDateVisibility NOTIFY playedEpisodePubDateVisibilityChanged)
    Q_PROPERTY(bool selectedEpisodeDescriptionVisibility READ SelectedEpisodeDescriptionVisibility WRITE SetSelectedEpisodeDescriptionVisibility NOTIFY selectedEpisodeDescriptionVisibilityChanged)
    Q_PROPERTY(bool playedEpisodeDescriptionVisibility READ PlayedEpisodeDescriptionVisibility WRITE SetPlayedEpisodeDescriptionVisibility NOTIFY playedEpisodeDescriptionVisibilityChanged)
    Q_PROPERTY(bool additionalMarginVisibility READ AdditionalMarginVisibility WRITE SetAdditionalMarginVisibility NOTIFY additionalMarginVisibilityChanged)
    Q_PROPERTY(bool progressBarVisibility READ ProgressBarVisibility WRITE SetProgressBarVisibility NOTIFY progressBarVisibilityChanged)
    Q_PROPERTY(qint32 selectedEpisodeDescriptionMaxLines READ SelectedEpisodeDescriptionMaxLines WRITE SetSelectedEpisodeDescriptionMaxLines NOTIFY selectedEpisodeDescriptionMaxLinesChanged)
    Q_PROPERTY(qint32 playedEpisodeDescriptionMaxLines READ PlayedEpisodeDescriptionMaxLines WRITE SetPlayedEpisodeDescriptionMaxLines NOTIFY playedEpisodeDescriptionMaxLinesChanged)

public:
    // A Qt parent would delete the model. EpisodePlayback passes none and holds the model in a
    // smart pointer, so it has one owner.
    explicit EpisodePageUIElementsModel(QObject* parent = nullptr);

    bool SelectedEpisodeNameAreaVisibility() const { return selectedEpisodeNameAreaVisibility; }
    void SetSelectedEpisodeNameAreaVisibility(bool value);
    bool PlayedEpisodeNameAreaVisibility() const { return playedEpisodeNameAreaVisibility; }
    void SetPlayedEpisodeNameAreaVisibility(bool value);
    bool SelectedEpisodePubDateVisibility() const { return selectedEpisodePubDateVisibility; }
    // EpisodePlayback hides the date in its dual layout unless the content state is State100.
    void SetSelectedEpisodePubDateVisibility(bool value);
    bool PlayedEpisodePubDateVisibility() const { return playedEpisodePubDateVisibility; }
    void SetPlayedEpisodePubDateVisibility(bool value);
    bool SelectedEpisodeDescriptionVisibility() const { return selectedEpisodeDescriptionVisibility; }
    void SetSelectedEpisodeDescriptionVisibility(bool value);
    bool PlayedEpisodeDescriptionVisibility() const { return playedEpisodeDescriptionVisibility; }
    // Both layouts of EpisodePlayback set this to false.
    void SetPlayedEpisodeDescriptionVisibility(bool value);
    bool AdditionalMarginVisibility() const { return additionalMarginVisibility; }
    // EpisodePlayback sets this to true only for the single layout at State100.
    void SetAdditionalMarginVisibility(bool value);
    bool ProgressBarVisibility() const { return progressBarVisibility; }
    void SetProgressBarVisibility(bool value);
    qint32 SelectedEpisodeDescriptionMaxLines() const { return selectedEpisodeDescriptionMaxLines; }
    // EpisodePlayback sets 1 for the dual layout at State100 and otherwise 3.
    void SetSelectedEpisodeDescriptionMaxLines(qint32 value);
    qint32 PlayedEpisodeDescriptionMaxLines() const { return playedEpisodeDescriptionMaxLines; }
    void SetPlayedEpisodeDescriptionMaxLines(qint32 value);

    // Both controls are set together; null is a page without that control.
    void SetUiElements(Ports::ListSelection* gridView, Ports::ListSelection* listView)
    {
        // The controls are not owned: they must stay alive until the next call replaces them, and
        // two nulls detach a page that goes away.
        episodeItemsGridView = gridView;
        episodeItemsListView = listView;
    }
    // Null before the first SetUiElements() call, so callers test the pointer before using it.
    Ports::ListSelection* EpisodeItemsGridView() const { return episodeItemsGridView; }
    Ports::ListSelection* EpisodeItemsListView() const { return episodeItemsListView; }
    // Changes without a notice.
    bool IsItemLinkinActive() const { return isItemLinkinActive; }
    // LinkSelectedItem() sets false before it selects and true when it is done, so code that runs
    // on the selection can read here that the change came from there.
    void SetIsItemLinkinActive(bool value) { isItemLinkinActive = value; }

Q_SIGNALS:
    // The signals carry no value; a receiver reads the matching getter.
    void selectedEpisodeNameAreaVisibilityChanged();
    void playedEpisodeNameAreaVisibilityChanged();
    void selectedEpisodePubDateVisibilityChanged();
    void playedEpisodePubDateVisibilityChanged();
    void selectedEpisodeDescriptionVisibilityChanged();
    void playedEpisodeDescriptionVisibilityChanged();
    void additionalMarginVisibilityChanged();
    void progressBarVisibilityChanged();
    void selectedEpisodeDescriptionMaxLinesChanged();
    void playedEpisodeDescriptionMaxLinesChanged();

private:
    // While both are null, LinkSelectedItem() finds the episode but selects nothing.
    Ports::ListSelection* episodeItemsGridView = nullptr;
    Ports::ListSelection* episodeItemsListView = nullptr;
    // Until EpisodePlayback first applies a layout, the texts of both the selected and the played
    // episode count as visible.
    bool selectedEpisodeNameAreaVisibility = true;
    bool playedEpisodeNameAreaVisibility = true;
    bool selectedEpisodePubDateVisibility = true;
    bool playedEpisodePubDateVisibility = true;
    bool selectedEpisodeDescriptionVisibility = true;
    bool playedEpisodeDescriptionVisibility = true;
    bool additionalMarginVisibility = true;
    bool progressBarVisibility = false;
    // The same 3 lines that EpisodePlayback sets when a description is not shortened.
    qint32 selectedEpisodeDescriptionMaxLines = 3;
    qint32 playedEpisodeDescriptionMaxLines = 3;
    // Stays false until the first LinkSelectedItem() call has finished.
    bool isItemLinkinActive = false;
};

} // namespace Corvane::ViewModel::Playback
