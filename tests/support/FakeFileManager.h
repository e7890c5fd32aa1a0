#pragma once

#include <QObject>
#include <QStringList>

namespace Corvane::Tests {

// The desktop's file-manager service on a bus connection of its own: the folders it was asked
// to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Takes the service's name on the bus at that address; false when the bus or the name is
    // not to be had.
    bool publish(const QString& address);
    // Gives the name up again, so callers find no file manager.
    void withdraw();

    QStringList shown;

public Q_SLOTS:
    void ShowFolders(const QStringList& uris, const QString& startupId);
};

} // namespace Corvane::Tests
