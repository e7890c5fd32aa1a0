#pragma once

#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastListView.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Types::Base {

// The favourites list page.
class BroadcastFavoritesListView : public BroadcastListView {
public:
    static const Json::Contract<BroadcastFavoritesListView>& contract();

    std::optional<QList<std::shared_ptr<BroadcastBreadcrumb>>> breadcrumbs;
    std::optional<QList<std::shared_ptr<BroadcastGroup>>> groups;
    QString massrippingTitle;
    QString massrippingNavigationURL;
    QString recordingStationsNavigationURL;
    qint32 allStationsCount = 0;
    qint32 filteredStationsCount = 0;
    bool isDeleteFavListEnabled = false;
    QString activeFavList;
    QString query;
    bool suitableForMassripping = false;
};

} // namespace Corvane::Types::Base
