/*
 * Lets a fixed list of page names through to the frame and drops the rest without telling the
 * caller.
 */
#include "viewmodel/FrameNavigatorViewModel.h"

#include "viewmodel/ports/FrameHost.h"

#include <QStringList>

namespace Corvane::ViewModel {

void FrameNavigatorViewModel::ActivateModule(Ports::FrameHost& frame) { frameHost = &frame; }

void FrameNavigatorViewModel::NavigateTo(const QString& pageName, const QVariant& parameter)
{
    static const QStringList pages{QStringLiteral("DashboardPage"),   QStringLiteral("RadioPage"),
                                   QStringLiteral("SingleRadioPage"), QStringLiteral("SingleLocalPage"),
                                   QStringLiteral("PodcastPage"),     QStringLiteral("EpisodePage"),
                                   QStringLiteral("RecordPage"),      QStringLiteral("SigninPage")};
    // The match is exact and case-sensitive: "EpisodePage" passes, "episodepage" does not.
    if (!frameHost || !pages.contains(pageName))
        return;
    frameHost->Navigate(pageName, parameter);
    // Asked after the navigation, so it reflects the pane as the page change left it; a pane
    // beside the content stays open.
    if (frameHost->IsPaneOverlay())
        frameHost->ClosePane();
}

} // namespace Corvane::ViewModel
