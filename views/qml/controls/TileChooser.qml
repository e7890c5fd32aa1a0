import QtQuick
import Qt.labs.qmlmodels
import Corvane.Views

// Picks a tile's template by the "templateKey" role of an ItemSelectionModel; in a home
// group's TileGroupFlow the tile takes the cells of its "columnSpan" and "rowSpan" roles.
DelegateChooser {
    role: "templateKey"
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_General_FakeItem"
        GridViewItem_SpacedTileItemTemplate_General_FakeItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_RadioItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_RadioItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_RadioItem"
        GridViewItem_SpacedTileItemTemplate_Phone_RadioItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedLargeTileItemTemplate_Phone_RadioItem"
        GridViewItem_SpacedLargeTileItemTemplate_Phone_RadioItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_PodcastItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_PodcastItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_PodcastItem"
        GridViewItem_SpacedTileItemTemplate_Phone_PodcastItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_General_EpisodeItem"
        GridViewItem_SpacedTileItemTemplate_General_EpisodeItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_PinnedItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_PinnedItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_PinnedItem"
        GridViewItem_SpacedTileItemTemplate_Phone_PinnedItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_FavoriteItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_FavoriteItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_FavoriteItem"
        GridViewItem_SpacedTileItemTemplate_Phone_FavoriteItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_LabelItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_LabelItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_LabelItem"
        GridViewItem_SpacedTileItemTemplate_Phone_LabelItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Desktop_DownloadingItem"
        GridViewItem_SpacedTileItemTemplate_Desktop_DownloadingItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_General_UnknownItem"
        GridViewItem_SpacedTileItemTemplate_General_UnknownItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
    DelegateChoice {
        roleValue: "GridViewItem_SpacedTileItemTemplate_Phone_UnknownItem"
        GridViewItem_SpacedTileItemTemplate_Phone_UnknownItem {
            title: model.display ?? ""
            item: model.item ?? null
            TileGroupFlow.columnSpan: model.columnSpan ?? 1
            TileGroupFlow.rowSpan: model.rowSpan ?? 1
        }
    }
}
