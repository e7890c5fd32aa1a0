/*
 * Groups three independent dialog parts, each with an event of its own, under one event for
 * replacing a part. To follow a description, a listener needs both levels and must move to the new
 * part when this object announces one.
 */
#pragma once

#include "platform/core/Event.h"
#include "types/ClientInfo/AppAdDialogInfo.h"
#include "types/ClientInfo/DashboardDialogInfo.h"
#include "types/ClientInfo/FooterDialogInfo.h"
#include "types/json/Contract.h"

#include <memory>

namespace Corvane::Types::ClientInfo {

// The dialog descriptions the server answers the client information with.
class DialogInfo {
public:
    static const Json::Contract<DialogInfo>& contract();

    Platform::Event<QString> PropertyChanged;

    const std::shared_ptr<DashboardDialogInfo>& DashboardInfo() const { return dashboardInfo; }
    void setDashboardInfo(const std::shared_ptr<DashboardDialogInfo>& value);
    const std::shared_ptr<FooterDialogInfo>& FooterInfo() const { return footerInfo; }
    void setFooterInfo(const std::shared_ptr<FooterDialogInfo>& value);
    const std::shared_ptr<AppAdDialogInfo>& AppAdInfo() const { return appAdInfo; }
    void setAppAdInfo(const std::shared_ptr<AppAdDialogInfo>& value);

private:
    // The three parts are null until set, and the getters hand out that null as it is.
    std::shared_ptr<DashboardDialogInfo> dashboardInfo;
    std::shared_ptr<FooterDialogInfo> footerInfo;
    std::shared_ptr<AppAdDialogInfo> appAdInfo;
};

} // namespace Corvane::Types::ClientInfo
