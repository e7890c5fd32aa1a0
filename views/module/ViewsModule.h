#pragma once

#include "platform/net/HttpTypes.h"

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
    // Makes the engine find the module in the resources and shuts the engine's own network:
    // markup addresses of http, https and ftp fail without a connection.
    static void prepareEngine(QQmlEngine& engine);
    // Serves "image://remote/<address>" to the engine's markup with the app's HTTP client;
    // fetched pictures are kept in the disk folder (none: memory only).
    static void installRemoteImages(QQmlEngine& engine, const Platform::HttpClientSettings& settings, const QString& diskFolder);
    // The qrc URL of a markup file of the module, e.g. "templates/UnknownItem.qml".
    static QUrl qmlUrl(const QString& relativePath);
};

} // namespace Corvane::Views
