#pragma once

#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "views/pages/BrowsePageFrame.h"

namespace Corvane::Views {

// The recordings page: the stations being recorded and the episodes being downloaded, the
// recorded songs and continuous recordings, and the downloaded episodes, each in a block of its
// own, with the buttons that show their folders in the file manager. A tap on a station opens
// it after the double-tap wait (on every device family), a double tap starts or stops it; a
// selected file opens its own page and plays at once.
class RecordPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(RecordPageBase)
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::RecordNavigationViewModel* recordNavigation READ RecordNavigation
                   NOTIFY viewModelChanged)

public:
    explicit RecordPage(QQuickItem* parent = nullptr);
    ~RecordPage() override;

    ViewModel::RecordingTab::RecordNavigationViewModel* RecordNavigation() const;

    // A recorded file or downloaded episode chosen in its list; does nothing before the load.
    Q_INVOKABLE void localFilesItemsView_SelectionChanged(const QVariant& item);
    Q_INVOKABLE void showMoreCutFiles_Click();
    Q_INVOKABLE void showMoreStreamFiles_Click();
    Q_INVOKABLE void showMoreDownloadedFiles_Click();

protected:
    QString PageClassName() const override { return QStringLiteral("RecordPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    bool DesktopGesturesOnEveryFamily() const override { return true; }
    QCoro::Task<> OpenItem(Item item) override;
    void PlayItem(const Item& item) override;

private:
    void NavigateFrame(const QString& pageName, const QVariant& parameter);
};

} // namespace Corvane::Views
