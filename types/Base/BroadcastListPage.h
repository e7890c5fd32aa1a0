/*
 * Gives list pages a shared set of fields and one function that builds their contracts. A page
 * derives from the template with itself as Page and calls pageContract from its own contract(), so
 * the result is typed for that page while the member list is written once. The fields have no
 * setters, so writing one raises no PropertyChanged.
 */
#pragma once

#include "types/Base/BroadcastBreadcrumb.h"
#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastListView.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

namespace Corvane::Types::Base {

// The members that the favourites, radio, podcast and episode list pages add to a list view.
// Not a contract level of its own: each page's contract puts these members right
// after those of BroadcastListView.
template <typename Page> class BroadcastListPage : public BroadcastListView {
public:
    // Starts without a value, unlike Data, which starts as an empty list; test it before
    // dereferencing. The same holds for groups.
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

protected:
    // Page must derive from this template with itself as the argument, because pointers to the
    // template's members are handed to a contract for Page.
    static Json::Contract<Page> pageContract(std::string_view name, std::string_view contractNamespace)
    {
        using T = BroadcastListPage<Page>;
        using C = Json::Contract<Page>;
        // C depends on Page, so the template keyword is required before extends and list; without
        // it the opening angle bracket is parsed as less-than.
        return C(name, contractNamespace)
            .template extends<BroadcastListView>()
            .members({
                C::text("activeFavList", &T::activeFavList),
                C::int32("allStationsCount", &T::allStationsCount),
                C::template list<BroadcastBreadcrumb>("breadcrumbs", &T::breadcrumbs),
                C::int32("filteredStationsCount", &T::filteredStationsCount),
                C::template list<BroadcastGroup>("groups", &T::groups),
                C::boolean("isDeleteFavListEnabled", &T::isDeleteFavListEnabled),
                C::text("massrippingNavigationURL", &T::massrippingNavigationURL),
                C::text("massrippingTitle", &T::massrippingTitle),
                C::text("query", &T::query),
                C::text("recordingStationsNavigationURL", &T::recordingStationsNavigationURL),
                C::boolean("suitableForMassripping", &T::suitableForMassripping),
            });
    }
};

} // namespace Corvane::Types::Base
