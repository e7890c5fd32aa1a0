#pragma once

#include "types/ClientInfo/DialogInfo.h"

#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Tests {

// The server's description of one banner, for the footer or the dashboard part of a
// DialogInfo. A missing height leaves that part of the description out; a null content leaves
// out the general part.
struct BannerInfo {
    QString content = QStringLiteral("https://banners.example/footer");
    std::optional<int> customHeight;
    std::optional<int> inAppHeight;

    std::shared_ptr<Types::ClientInfo::DialogDescriptionObject::DialogDescription> description() const
    {
        using namespace Types::ClientInfo::DialogDescriptionObject;
        auto result = std::make_shared<DialogDescription>();
        if (!content.isNull()) {
            result->General = std::make_shared<DescriptionGeneral>();
            result->General->content = content;
        }
        if (customHeight) {
            result->Custom = std::make_shared<DescriptionCustom>();
            result->Custom->size = std::make_shared<Size>();
            result->Custom->size->dimension_y = *customHeight;
        }
        if (inAppHeight) {
            result->InAppPage = std::make_shared<DescriptionInAppPage>();
            result->InAppPage->height = *inAppHeight;
        }
        return result;
    }

    std::shared_ptr<Types::ClientInfo::DialogInfo> footer() const
    {
        auto info = std::make_shared<Types::ClientInfo::DialogInfo>();
        auto part = std::make_shared<Types::ClientInfo::FooterDialogInfo>();
        part->setDialogDescription(description());
        info->setFooterInfo(part);
        return info;
    }

    std::shared_ptr<Types::ClientInfo::DialogInfo> dashboard() const
    {
        auto info = std::make_shared<Types::ClientInfo::DialogInfo>();
        auto part = std::make_shared<Types::ClientInfo::DashboardDialogInfo>();
        part->setDialogDescription(description());
        info->setDashboardInfo(part);
        return info;
    }
};

} // namespace Corvane::Tests
