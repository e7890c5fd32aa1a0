#pragma once

#include <QString>
#include <QVariant>

namespace Corvane::ViewModel::Ports {
class FrameHost;
}

namespace Corvane::ViewModel {

// Opens the pages that can be opened by name in the content frame of the main page's split
// view, and closes the pane afterwards when it lies over the content. The main page hands over
// its frame once, right after it made the central view model. UI thread only.
class FrameNavigatorViewModel {
public:
    FrameNavigatorViewModel() = default;
    FrameNavigatorViewModel(const FrameNavigatorViewModel&) = delete;
    FrameNavigatorViewModel& operator=(const FrameNavigatorViewModel&) = delete;

    // frame is not owned and must outlive the navigator's use.
    void ActivateModule(Ports::FrameHost& frame);

    // "DashboardPage", "RadioPage", "SingleRadioPage", "SingleLocalPage", "PodcastPage",
    // "EpisodePage", "RecordPage" or "SigninPage" opens that page with the parameter; any other
    // name, or no frame yet, does nothing.
    void NavigateTo(const QString& pageName, const QVariant& parameter);
    // The frame handed over, for the pages outside the eight names; none before that.
    Ports::FrameHost* Frame() const { return frameHost; }

private:
    Ports::FrameHost* frameHost = nullptr;
};

} // namespace Corvane::ViewModel
