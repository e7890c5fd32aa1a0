/*
 * Keeps three independent grid sizes, each stored before its own signal so that a binding reads
 * the new value; values are taken as given, without a range check.
 */
#include "viewmodel/GridViewSizesModel.h"

namespace Corvane::ViewModel {

GridViewSizesModel::GridViewSizesModel(QObject* parent) : QObject(parent) {}

void GridViewSizesModel::SetGridViewMaxWidth(double value)
{
    gridViewMaxWidth = value;
    Q_EMIT gridViewMaxWidthChanged();
}

void GridViewSizesModel::SetGridViewItemMaxWidth(double value)
{
    gridViewItemMaxWidth = value;
    Q_EMIT gridViewItemMaxWidthChanged();
}

void GridViewSizesModel::SetGridViewItemMaxHeight(double value)
{
    gridViewItemMaxHeight = value;
    Q_EMIT gridViewItemMaxHeightChanged();
}

} // namespace Corvane::ViewModel
