/*
 * Stores what a browse page shows and tells listeners when it changes. Each setter here writes its
 * field first and emits its signal last, so a handler that reads back gets the new value. The
 * group and item models are created in the constructor and live as long as the page state.
 */
#include "viewmodel/PageStateModel.h"

#include "viewmodel/BroadcastItemsModel.h"
#include "viewmodel/GroupsModel.h"

namespace Corvane::ViewModel {

PageStateModel::PageStateModel(QObject* parent)
    : QObject(parent), serverItemsCollectionViewSource(std::make_unique<GroupsModel>()),
      localItemsCollectionViewSource(std::make_unique<GroupsModel>()),
      mixItemsCollectionViewSource(std::make_unique<GroupsModel>()), listItems(std::make_unique<BroadcastItemsModel>())
{
}

PageStateModel::~PageStateModel() = default;

void PageStateModel::SetSelectedItemIndex(int value)
{
    selectedItemIndex = value;
    Q_EMIT selectedItemIndexChanged();
}

void PageStateModel::SetLatestBroadcastBreadcrumb(Breadcrumb value)
{
    latestBroadcastBreadcrumb = std::move(value);
    Q_EMIT latestBroadcastBreadcrumbChanged();
}

QString PageStateModel::LatestBreadcrumbText() const
{
    // A null breadcrumb gives an empty text, so the property stays readable.
    return latestBroadcastBreadcrumb ? latestBroadcastBreadcrumb->text : QString();
}

void PageStateModel::SetListViewAnswer(ListView value)
{
    broadcastListView = std::move(value);
    // A null list view, or one whose Data is null, empties listItems instead of leaving the
    // previous rows. The refill comes before the signal, so hasListViewAnswer and the rows agree
    // when handlers run.
    listItems->SetItems(broadcastListView && broadcastListView->Data() ? *broadcastListView->Data()
                                                                       : BroadcastItemsModel::Items{});
    Q_EMIT listViewAnswerChanged();
}

void PageStateModel::SetInternalListViewData(ListView value)
{
    internalListViewData = std::move(value);
    Q_EMIT internalListViewDataChanged();
}

void PageStateModel::SetGroupsList(Groups value)
{
    groupsList = std::move(value);
    Q_EMIT groupsListChanged();
}

void PageStateModel::SetNavigationUrl(const QString& value)
{
    navigationUrl = value;
    Q_EMIT navigationUrlChanged();
}

void PageStateModel::SetListMargin(const QMarginsF& value)
{
    listMargin = value;
    Q_EMIT listMarginChanged();
}

} // namespace Corvane::ViewModel
