#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace Corvane::Views {

// The QML module "Corvane.Views": its types and its markup, compiled into the library.
class ViewsModule {
public:
    // Registers the module's C++ types once per process; call before the first engine loads
    // markup that imports the module.
    static void registerTypes();
    // Makes the engine find the module in the resources.
    static void prepareEngine(QQmlEngine& engine);
    // The qrc URL of a markup file of the module, e.g. "templates/UnknownItem.qml".
    static QUrl qmlUrl(const QString& relativePath);
};

} // namespace Corvane::Views
