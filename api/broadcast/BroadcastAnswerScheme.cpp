/*
 * Turns the object elements of an answer into a numbered item list: an element's alias is looked
 * up in the types table, the caller's row reader makes the record, and marking then sets group
 * type and positions.
 */
#include "api/broadcast/BroadcastAnswerScheme.h"

#include "common/settings/ApplicationSettings.h"

namespace Corvane::Api::Broadcast {

BroadcastAnswerScheme::Items BroadcastAnswerScheme::ReadItems(const BroadcastAnswerText& answer,
                                                              const BroadcastTypesDictionary& types,
                                                              const RowReader& row)
{
    Items items;
    items.reserve(qsizetype(answer.elements().size()));
    for (const BroadcastAnswerText::Element& element : answer.elements()) {
        const QString typeName = types.at(answer.aliasOf(element));
        // A null record is left out, so the list can end up shorter than the reserved size.
        if (auto item = row(typeName, element))
            items.append(std::move(item));
    }
    return items;
}

BroadcastAnswerScheme::Items BroadcastAnswerScheme::ParseItems(const BroadcastAnswerText& answer,
                                                               const BroadcastTypesDictionary& types,
                                                               Common::BroadcastType groupType, const RowReader& row)
{
    Items items = ReadItems(answer, types, row);
    MarkItems(items, groupType);
    return items;
}

// Each pointer is dereferenced unchecked, so the list must hold no null; ReadItems keeps to this
// by dropping null records before ParseItems calls here.
void BroadcastAnswerScheme::MarkItems(Items& items, Common::BroadcastType groupType)
{
    for (const auto& item : items)
        item->BroadcastGroupType = groupType;
    BroadcastHelper::NumerateTheItems(items);
}

QString BroadcastAnswerScheme::LayoutStyle()
{
    return Common::ApplicationSettings::LayoutStyle() == QLatin1String("List") ? QStringLiteral("")
                                                                               : QStringLiteral("normal");
}

} // namespace Corvane::Api::Broadcast
