#pragma once

#include <QObject>

namespace Corvane::ViewModel {

// The sizes a tile grid binds to: the widest the grid may be and the largest size of one tile.
// Every setter notifies, also without a change. UI thread only.
class GridViewSizesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double gridViewMaxWidth READ GridViewMaxWidth WRITE SetGridViewMaxWidth NOTIFY gridViewMaxWidthChanged)
    Q_PROPERTY(double gridViewItemMaxWidth READ GridViewItemMaxWidth WRITE SetGridViewItemMaxWidth NOTIFY
                   gridViewItemMaxWidthChanged)
    Q_PROPERTY(double gridViewItemMaxHeight READ GridViewItemMaxHeight WRITE SetGridViewItemMaxHeight NOTIFY
                   gridViewItemMaxHeightChanged)

public:
    explicit GridViewSizesModel(QObject* parent = nullptr);

    double GridViewMaxWidth() const { return gridViewMaxWidth; }
    void SetGridViewMaxWidth(double value);
    double GridViewItemMaxWidth() const { return gridViewItemMaxWidth; }
    void SetGridViewItemMaxWidth(double value);
    double GridViewItemMaxHeight() const { return gridViewItemMaxHeight; }
    void SetGridViewItemMaxHeight(double value);

Q_SIGNALS:
    void gridViewMaxWidthChanged();
    void gridViewItemMaxWidthChanged();
    void gridViewItemMaxHeightChanged();

private:
    double gridViewMaxWidth = 0;
    double gridViewItemMaxWidth = 0;
    double gridViewItemMaxHeight = 0;
};

} // namespace Corvane::ViewModel
