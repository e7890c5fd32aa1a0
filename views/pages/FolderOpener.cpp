/*
 * Validates the path, turns it into a file URL and asks the file manager over D-Bus without
 * waiting. A missing bus or an error reply sends the same URL to OpenByUrl, which only logs
 * failure.
 */
#include "views/pages/FolderOpener.h"

#include "common/log/ImprovedLogger.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QStringList>
#include <QUrl>

namespace Corvane::Views {

namespace {

void OpenByUrl(const QUrl& url)
{
    if (!QDesktopServices::openUrl(url))
        Common::Logs::ImprovedLogger::Instance().AddToLog(
            Common::Logs::ImprovedLogMessage(QStringLiteral("The folder could not be opened"), url.toString()));
}

} // namespace

bool FolderOpener::Show(const QString& folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return false;
    // Cleaning first turns "/music//a/../b" into "/music/b".
    const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(folder));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenByUrl(url);
        // True even if the fallback failed.
        return true;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowFolders"));
    call << QStringList{url.toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The URL is captured by value because Show has returned by the time the reply arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [url](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<> reply = *done;
        if (reply.isError())
            OpenByUrl(url);
        // Deferred, since the watcher is still emitting this signal.
        done->deleteLater();
    });
    return true;
}

} // namespace Corvane::Views
