#pragma once

#include "viewmodel/recordingtab/LocalItemsModel.h"

namespace Corvane::ViewModel::RecordingTab {

// Brings a shown list in step with what a folder scan found, one row at a time: entries whose
// file is gone leave, entries of new files come in at the top, newest first, and entries still
// there stay as they were. Files are matched by their uid (folder kind and full name), so two
// recordings of the same song, or the same name in two folders, are both shown.
//
// Runs without an await, so two refreshes never interleave their merges. UI thread only.
class LocalListMerge {
public:
    LocalListMerge() = delete;

    static void Merge(LocalItemsModel& shown, LocalItemsModel::Items found);
};

} // namespace Corvane::ViewModel::RecordingTab
