#pragma once

#include <QCoroTask>
#include <QString>

namespace Corvane::ViewModel::RecordingTab {

// Deletes one listed file after the user agreed. The file is looked up by its full name in the
// folder's own listing, never by a path made of the entry's texts, so only a file that lies
// directly in that folder can go.
class LocalFileDeletion {
public:
    enum class Outcome { NotFound, Refused, Deleted };

    LocalFileDeletion() = delete;

    // Asks "Delete 'name'?" under the title with "Cancel" and "Delete"; only "Delete" deletes,
    // for good. A failing listing, dialog or deletion throws. UI thread only.
    static QCoro::Task<Outcome> AskAndDelete(QString folder, QString fullName, QString title);
};

} // namespace Corvane::ViewModel::RecordingTab
