/*
 * Turns a flat browse list into the groups the tile layouts draw and gives each header its kind of
 * line or space. Construct walks the list once, closes a run of tiles at each other item and hands
 * the groups to SetGroupTypes. That one goes from front to back, because a header's type depends
 * on the type just given to the header before it.
 */
#include "viewmodel/BrowseGroupLayout.h"

namespace Corvane::ViewModel {

using Common::HeaderGroupType;
using Types::Base::BroadcastBaseItem;

namespace {

std::shared_ptr<BroadcastHomeGroupStructure> untitledGroup(QList<std::shared_ptr<BroadcastBaseItem>> items)
{
    auto group = std::make_shared<BroadcastHomeGroupStructure>();
    group->Title = QStringLiteral("");
    group->Items = std::move(items);
    return group;
}

} // namespace

BrowseGroupLayout::Groups BrowseGroupLayout::Construct(const Types::Base::BroadcastListView& listView, IsTile isTile)
{
    Groups groups;
    if (!listView.Data())
        return groups;
    QList<std::shared_ptr<BroadcastBaseItem>> pending;
    for (const auto& item : *listView.Data()) {
        if (!item)
            continue;
        if (isTile(*item)) {
            pending << item;
            continue;
        }
        // The run closes before the header is appended, so the groups keep the list's order, and
        // the exchange leaves pending empty for the next run. Two headers in a row get no untitled
        // group between them.
        if (!pending.isEmpty())
            groups << untitledGroup(std::exchange(pending, {}));
        auto header = std::make_shared<BroadcastHomeGroupStructure>();
        header->Title = item->text;
        header->HeaderItem = item;
        groups << header;
    }
    if (!pending.isEmpty())
        groups << untitledGroup(std::move(pending));
    return SetGroupTypes(std::move(groups));
}

BrowseGroupLayout::Groups BrowseGroupLayout::SetGroupTypes(Groups groups)
{
    const qsizetype count = groups.size();
    for (qsizetype i = 0; i < count; ++i) {
        BroadcastHomeGroupStructure& group = *groups[i];
        if (!group.HeaderItem) {
            group.HeaderItem = std::make_shared<BroadcastBaseItem>();
            group.HeaderItem->headerGroupType = HeaderGroupType::HEADER_WITH_EMPTY_SPACE;
            continue;
        }
        // The previous group has a HeaderItem by now, since this loop gave it one if it had none.
        const bool afterSpace = i > 0
            && groups[i - 1]->HeaderItem->headerGroupType == HeaderGroupType::HEADER_WITH_EMPTY_SPACE;
        HeaderGroupType type;
        // The first place is tested before the last, so a lone header gets the bottom line. Tiles,
        // header, tiles, header become empty space, both lines, empty space, top line.
        if (i == 0)
            type = HeaderGroupType::HEADER_WITH_BOTTOM_LINE;
        else if (i == count - 1)
            type = afterSpace ? HeaderGroupType::HEADER_WITH_TOP_LINE : HeaderGroupType::HEADER_WITHOUT_LINE;
        else
            type = afterSpace ? HeaderGroupType::HEADER_WITH_BOTH_LINE : HeaderGroupType::HEADER_WITH_BOTTOM_LINE;
        group.HeaderItem->headerGroupType = type;
    }
    return groups;
}

BrowseGroupLayout::Groups BrowseGroupLayout::SingleGroup(const Types::Base::BroadcastListView& listView)
{
    if (!listView.Data() || listView.Data()->isEmpty())
        return {};
    return {untitledGroup(*listView.Data())};
}

} // namespace Corvane::ViewModel
