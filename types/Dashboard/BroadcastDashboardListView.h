/*
 * Adds a list of shared groups to the common list page.
 */
#pragma once

#include "types/Base/BroadcastGroup.h"
#include "types/Base/BroadcastListView.h"

#include <QList>

#include <memory>
#include <optional>

namespace Corvane::Types::Dashboard {

// The dashboard start page.
class BroadcastDashboardListView : public Types::Base::BroadcastListView {
public:
    static const Json::Contract<BroadcastDashboardListView>& contract();

    // Starts unset, which is distinct from an empty list; test it before use.
    std::optional<QList<std::shared_ptr<Types::Base::BroadcastGroup>>> groups;
};

} // namespace Corvane::Types::Dashboard
