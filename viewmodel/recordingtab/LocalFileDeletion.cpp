/*
 * Looks a file up in its folder, asks the user and then deletes it.
 */
#include "viewmodel/recordingtab/LocalFileDeletion.h"

#include "platform/storage/Files.h"
#include "viewmodel/message/MessageShower.h"

#include <QDir>

namespace Corvane::ViewModel::RecordingTab {

QCoro::Task<LocalFileDeletion::Outcome> LocalFileDeletion::AskAndDelete(QString folder, QString fullName, QString title)
{
    // Checked before the dialog, so the user is not asked about a file that is already gone.
    if (folder.isEmpty() || fullName.isEmpty() || !Platform::Files::listFiles(folder).contains(fullName))
        co_return Outcome::NotFound;
    const int answer = co_await Message::MessageShower::ShowMessageDialog(
        title, QStringLiteral("Delete '") + Platform::Files::displayName(fullName) + QStringLiteral("'?"),
        QStringLiteral("Cancel"), QStringLiteral("Delete"));
    // The answer is the button's position counted from 0: 0 is "Cancel", 1 is "Delete", and every
    // other value counts as a refusal.
    if (answer != 1)
        co_return Outcome::Refused;
    Platform::Files::deletePermanently(QDir(folder).filePath(fullName));
    co_return Outcome::Deleted;
}

} // namespace Corvane::ViewModel::RecordingTab
