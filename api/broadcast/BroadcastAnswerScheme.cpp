#include "api/broadcast/BroadcastAnswerScheme.h"

#include "common/settings/ApplicationSettings.h"

namespace Corvane::Api::Broadcast {

BroadcastAnswerScheme::Items BroadcastAnswerScheme::ParseItems(const BroadcastAnswerText& answer,
                                                               const BroadcastTypesDictionary& types,
                                                               Common::BroadcastType groupType, const RowReader& row)
{
    Items items;
    items.reserve(qsizetype(answer.elements().size()));
    for (const BroadcastAnswerText::Element& element : answer.elements()) {
        const QString typeName = types.at(answer.aliasOf(element));
        if (auto item = row(typeName, element))
            items.append(std::move(item));
    }
    for (const auto& item : items)
        item->BroadcastGroupType = groupType;
    BroadcastHelper::NumerateTheItems(items);
    return items;
}

QString BroadcastAnswerScheme::LayoutStyle()
{
    return Common::ApplicationSettings::LayoutStyle() == QLatin1String("List") ? QStringLiteral("")
                                                                               : QStringLiteral("normal");
}

} // namespace Corvane::Api::Broadcast
