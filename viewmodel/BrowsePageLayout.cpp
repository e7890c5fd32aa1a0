/*
 * Keeps a browse page's state in the one shape the layout setting asks for, flat list or groups,
 * and empties the other. The setting is read anew on each call and no copy is kept here, so a
 * changed layout shows its effect at the next call.
 */
#include "viewmodel/BrowsePageLayout.h"

#include "common/settings/ApplicationSettings.h"
#include "viewmodel/PageStateModel.h"

namespace Corvane::ViewModel {

bool BrowsePageLayout::IsListLayout() { return Common::ApplicationSettings::LayoutStyle() == QLatin1String("List"); }

void BrowsePageLayout::Construct(PageStateModel& state, const std::shared_ptr<Types::Base::BroadcastListView>& listView,
                                 BuildGroups buildGroups)
{
    state.SetInternalListViewData(listView);
    GroupsModel& source = *state.ServerItemsCollectionViewSource();
    if (IsListLayout()) {
        state.SetListViewAnswer(listView);
        if (source.HasSource())
            source.SetSource(std::nullopt);
        return;
    }
    // buildGroups is not called without a list; the source then gets an empty list of groups, not
    // the nullopt that stands for no source.
    source.SetSource(listView ? buildGroups(*listView) : Groups{});
    if (state.HasListViewAnswer())
        state.SetListViewAnswer(nullptr);
}

void BrowsePageLayout::ReactivateTemplateSelectors(PageStateModel& state)
{
    GroupsModel& source = *state.ServerItemsCollectionViewSource();
    if (IsListLayout()) {
        state.SetListViewAnswer(state.ListViewAnswer());
        if (source.HasSource())
            source.SetSource(std::nullopt);
        return;
    }
    // The groups are assigned again, not rebuilt from InternalListViewData; filling the bound
    // place from a list is the work of Construct.
    source.SetSource(source.Source());
    if (state.HasListViewAnswer())
        state.SetListViewAnswer(nullptr);
}

void BrowsePageLayout::NullableSource(PageStateModel& state)
{
    state.SetListViewAnswer(nullptr);
    state.ServerItemsCollectionViewSource()->SetSource(std::nullopt);
}

} // namespace Corvane::ViewModel
