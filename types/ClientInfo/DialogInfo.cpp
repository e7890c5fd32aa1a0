/*
 * Holds the dashboard, footer and advertisement dialogs side by side and announces when one of
 * them is replaced. The contract stores each through its setter, so filling this object from JSON
 * raises the same events as setting it in code.
 */
#include "types/ClientInfo/DialogInfo.h"

namespace Corvane::Types::ClientInfo {

void DialogInfo::setDashboardInfo(const std::shared_ptr<DashboardDialogInfo>& value)
{
    dashboardInfo = value;
    // Reports only that the whole dashboard part was replaced; a new description inside it is
    // announced by that part's own PropertyChanged.
    PropertyChanged.raise(QStringLiteral("DashboardInfo"));
}

void DialogInfo::setFooterInfo(const std::shared_ptr<FooterDialogInfo>& value)
{
    footerInfo = value;
    PropertyChanged.raise(QStringLiteral("FooterInfo"));
}

void DialogInfo::setAppAdInfo(const std::shared_ptr<AppAdDialogInfo>& value)
{
    appAdInfo = value;
    PropertyChanged.raise(QStringLiteral("AppAdInfo"));
}

const Json::Contract<DialogInfo>& DialogInfo::contract()
{
    using T = DialogInfo;
    using C = Json::Contract<T>;
    static const C contract = C("DialogInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::nested<AppAdDialogInfo>("AppAdInfo", &T::AppAdInfo, &T::setAppAdInfo),
                                      C::nested<DashboardDialogInfo>("DashboardInfo", &T::DashboardInfo,
                                                                     &T::setDashboardInfo),
                                      C::nested<FooterDialogInfo>("FooterInfo", &T::FooterInfo, &T::setFooterInfo),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
