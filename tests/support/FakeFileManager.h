#pragma once

#include <QObject>
#include <QStringList>

namespace Corvane::Tests {

// The desktop file manager's folder call on the (private) session bus: it writes down what it
// was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // False when the bus or the name is not to be had.
    bool registerOnBus();

    QStringList shown;

public Q_SLOTS:
    void ShowFolders(const QStringList& uris, const QString& startupId);
};

} // namespace Corvane::Tests
