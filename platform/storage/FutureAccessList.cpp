/*
 * Hands out a random token for a folder and stores the pair in an INI file, so the folder can be
 * found again by token in a later run. Lookups check the disk each time instead of relying on the
 * state at the time of adding.
 */
#include "platform/storage/FutureAccessList.h"

#include "platform/storage/AppFolders.h"
#include "platform/storage/Files.h"
#include "platform/storage/StorageError.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace Corvane::Platform {

namespace {

// Tokens are GUIDs; anything else never names an entry (and cannot reach the INI
// file's group syntax).
bool isToken(const QString& token) { return token.size() == 36 && !QUuid::fromString(token).isNull(); }

} // namespace

FutureAccessList& FutureAccessList::instance()
{
    static FutureAccessList list(AppFolders::configFolder() + QStringLiteral("/FolderAccess.ini"));
    return list;
}

FutureAccessList::FutureAccessList(const QString& storePath) : m_store(storePath) {}

QString FutureAccessList::add(const QString& folderPath)
{
    const QFileInfo info(folderPath);
    if (folderPath.isEmpty() || !info.isDir())
        throw StorageError(QStringLiteral("not a folder: ") + folderPath);
    // The form without braces has the 36 characters isToken() demands; with braces it would be 38
    // and be refused. Adding a folder twice yields two tokens.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_store.setText(token, QDir::cleanPath(info.absoluteFilePath()));
    return token;
}

std::optional<QString> FutureAccessList::folder(const QString& token) const
{
    if (!isToken(token))
        return std::nullopt;
    const QString path = m_store.text(token);
    // An unusable folder gives nothing, but its entry stays, so the token works again once the
    // folder is back.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !Files::isWritableFolder(path))
        return std::nullopt;
    return path;
}

void FutureAccessList::remove(const QString& token)
{
    if (isToken(token))
        m_store.remove(token);
}

QStringList FutureAccessList::tokens() const { return m_store.keys(); }

} // namespace Corvane::Platform
