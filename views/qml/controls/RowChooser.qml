import QtQuick
import Qt.labs.qmlmodels
import Corvane.Views

// Picks a list row's template by the "templateKey" role of an ItemSelectionModel.
DelegateChooser {
    role: "templateKey"
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_RadioItem"
        ListViewItem_ListItemTemplate_Desktop_RadioItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_PodcastItem"
        ListViewItem_ListItemTemplate_Desktop_PodcastItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_PinnedItem"
        ListViewItem_ListItemTemplate_Desktop_PinnedItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_LabelItem"
        ListViewItem_ListItemTemplate_Desktop_LabelItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_DownloadingItem"
        ListViewItem_ListItemTemplate_Desktop_DownloadingItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_DownloadedEpisodeItem"
        ListViewItem_ListItemTemplate_Desktop_DownloadedEpisodeItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Desktop_RecordedStreamItem"
        ListViewItem_ListItemTemplate_Desktop_RecordedStreamItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_RadioItem"
        ListViewItem_ListItemTemplate_Phone_RadioItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_PodcastItem"
        ListViewItem_ListItemTemplate_Phone_PodcastItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_PinnedItem"
        ListViewItem_ListItemTemplate_Phone_PinnedItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_LabelItem"
        ListViewItem_ListItemTemplate_Phone_LabelItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_DownloadingItem"
        ListViewItem_ListItemTemplate_Phone_DownloadingItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_DownloadedEpisodeItem"
        ListViewItem_ListItemTemplate_Phone_DownloadedEpisodeItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_Phone_RecordedStreamItem"
        ListViewItem_ListItemTemplate_Phone_RecordedStreamItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_General_EpisodeItem"
        ListViewItem_ListItemTemplate_General_EpisodeItem {
            title: model.display ?? ""
        }
    }
    DelegateChoice {
        roleValue: "ListViewItem_ListItemTemplate_General_UnknownItem"
        ListViewItem_ListItemTemplate_General_UnknownItem {
            title: model.display ?? ""
        }
    }
}
