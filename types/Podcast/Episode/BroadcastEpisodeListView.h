#pragma once

#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastListView.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Types::Podcast::Episode {

// An episode list page.
class BroadcastEpisodeListView : public Types::Base::BroadcastListView {
public:
    static const Json::Contract<BroadcastEpisodeListView>& contract();

    std::optional<QList<std::shared_ptr<Types::Base::BroadcastBreadcrumb>>> breadcrumbs;
    std::optional<QList<std::shared_ptr<Types::Base::BroadcastGroup>>> groups;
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

} // namespace Corvane::Types::Podcast::Episode
