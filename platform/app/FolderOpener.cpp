/*
 * Checks the path, then asks the file manager over the session bus without waiting for its answer.
 * openByUrl is the fallback on two paths: at once when there is no bus, or later from the reply
 * handler when the call fails.
 */
#include "platform/app/FolderOpener.h"

#include "platform/core/DiagnosticLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Corvane::Platform {

namespace {

void openByUrl(const QUrl& url)
{
    if (!QDesktopServices::openUrl(url))
        diagnosticLog(QStringLiteral("The folder could not be opened"), url.toString());
}

} // namespace

bool FolderOpener::showFolder(const QString& folderPath)
{
    const QFileInfo folder(folderPath);
    // A relative path is refused because it would resolve against the current working directory.
    if (folderPath.isEmpty() || folder.isRelative() || !folder.isDir()) {
        diagnosticLog(QStringLiteral("No folder to show"), folderPath);
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(folder.absoluteFilePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openByUrl(url);
        return true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    // The watcher has no parent and outlives this function, so it deletes itself once finished;
    // the lambda holds its own copy of url for the same reason.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<> reply = *done;
        if (reply.isError())
            openByUrl(url);
        done->deleteLater();
    });
    return true;
}

} // namespace Corvane::Platform
