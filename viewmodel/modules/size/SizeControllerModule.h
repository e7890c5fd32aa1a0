#pragma once

#include "common/PageKinds.h"
#include "platform/core/EventSubscription.h"
#include "viewmodel/GridViewSizesModel.h"

#include <QCoroTask>
#include <QMarginsF>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::Ports {
class PageHost;
class WindowState;
} // namespace Corvane::ViewModel::Ports

namespace Corvane::ViewModel::Modules::Size {

// The layout numbers of the page on screen that the list pages bind to: the tile panel's
// width, how many tile columns fit, one tile's size, how wide the title and the search box
// may grow and how tall a context menu may be. After a resize while online it waits until
// the size has been stable for 500 ms (on the monotonic clock of Platform::Clock::current()),
// then recomputes once and reloads the page's list where the column count matters.
//
// The two grid-size models and the resize timer are made once, with the module, and kept:
// an activation rewrites the models' values, so pages bound to them see the new sizes.
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class SizeControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ranges READ RangesValue)
    Q_PROPERTY(Corvane::ViewModel::GridViewSizesModel* serverGridViewSizes READ ServerGridViewSizes CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::GridViewSizesModel* localGridViewSizes READ LocalGridViewSizes CONSTANT)
    // Written by the calculation without a notice.
    Q_PROPERTY(int currentColumnsNumber READ CurrentColumnsNumber)
    Q_PROPERTY(int searchMaxWidth READ SearchMaxWidth WRITE SetSearchMaxWidth NOTIFY searchMaxWidthChanged)
    Q_PROPERTY(int titleMaxWidth READ TitleMaxWidth WRITE SetTitleMaxWidth NOTIFY titleMaxWidthChanged)
    Q_PROPERTY(double contextMenuMaxHeight READ ContextMenuMaxHeight WRITE SetContextMenuMaxHeight NOTIFY
                   contextMenuMaxHeightChanged)

public:
    static constexpr int TIMER_INTERVAL_MS = 500;

    explicit SizeControllerModule(QObject* parent = nullptr);
    ~SizeControllerModule() override;

    // Reads the packaged metrics, picks the phone tiles on a MOBILE device and the desktop
    // tiles otherwise, writes the tile size into both grid-size models and stops the resize
    // timer. Throws when the metrics cannot be read.
    void ActivateModule(ViewModel::CorvaneViewModel& corvaneViewModel);

    // The main window, for the context menu's height; not owned, none for no window.
    void SetWindowState(Ports::WindowState* window) { windowState = window; }
    // The page to lay out, or none when a page is left. Not owned; it must stay alive until
    // the next call. A page that has a size is measured at once; its list is not reloaded.
    void SetPage(Ports::PageHost* newPage);
    // The column count list requests carry: -1 without a page, and in the "List" layout on
    // every page but the dashboard.
    int GetActualColumnNumber() const;
    // Reloads the registered page's list by its name: always the dashboard, the radio and
    // podcast pages unless the layout is "List".
    QCoro::Task<> ApplyNewParameters();

    Common::SizeRanges Ranges() const { return ranges; }
    int RangesValue() const { return static_cast<int>(ranges); }
    GridViewSizesModel* ServerGridViewSizes() const { return serverGridViewSizes.get(); }
    GridViewSizesModel* LocalGridViewSizes() const { return localGridViewSizes.get(); }
    int CurrentColumnsNumber() const { return currentColumnsNumber; }
    int SearchMaxWidth() const { return searchMaxWidth; }
    void SetSearchMaxWidth(int value);
    int TitleMaxWidth() const { return titleMaxWidth; }
    void SetTitleMaxWidth(int value);
    double ContextMenuMaxHeight() const { return contextMenuMaxHeight; }
    void SetContextMenuMaxHeight(double value);
    int TileSize() const { return tileSize; }
    double CurrentPanelWidth() const { return currentPanelWidth; }
    double CurrentTileWidth() const { return currentTileWidth; }
    double CurrentTileHeight() const { return currentTileHeight; }

Q_SIGNALS:
    void searchMaxWidthChanged();
    void titleMaxWidthChanged();
    void contextMenuMaxHeightChanged();

private:
    bool PageHasSize() const;
    void GetCurrentRange();
    void Page_SizeChanged();
    void dispatcherTimer_Tick();
    void CalculateParameters();
    double CalculatePanelParameters();
    int CalculateColumnsNumber(double panelWidth) const;
    double CalculateTileWidth(double panelWidth, int columnsNumber) const;
    double CalculateTileHeight(double panelWidth, int columnsNumber) const;
    void SetParameters();
    void SetPanelParameters(double panelWidth);
    void SetTileParameters(double tileWidth, double tileHeight);
    void CalculateContextMenuHeight();

    ViewModel::CorvaneViewModel* corvaneViewModel = nullptr;
    QTimer dispatcherTimer;
    Ports::PageHost* currentPage = nullptr;
    Platform::EventSubscription pageSizeSubscription;
    Ports::WindowState* windowState = nullptr;
    // When the last resize came, on the monotonic clock; none while no resize waits.
    std::optional<qint64> lastResizeMs;
    bool isPhone = false;
    Common::SizeRanges ranges = Common::SizeRanges::EQUAL_OR_MORE_THEN_900;
    int tileSize = 0;
    int defaultMargin = 0;
    double defaultTileWidth = 0;
    double defaultTileHeight = 0;
    QMarginsF pagePadding;
    QMarginsF toolbarMargin;
    double currentPanelWidth = 0;
    int currentColumnsNumber = 0;
    double currentTileWidth = 0;
    double currentTileHeight = 0;
    QMarginsF tileMargin;
    int searchMaxWidth = 200;
    int titleMaxWidth = 200;
    double contextMenuMaxHeight = 0;
    const std::unique_ptr<GridViewSizesModel> serverGridViewSizes;
    const std::unique_ptr<GridViewSizesModel> localGridViewSizes;
};

} // namespace Corvane::ViewModel::Modules::Size
