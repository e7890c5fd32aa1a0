#pragma once

#include <QQmlAbstractUrlInterceptor>

namespace Corvane::Views {

// Keeps the QML engine's own network shut: every http, https and ftp address that markup
// names (an Image source, a Loader source, an import) is turned into a local address that
// does not exist, so it fails without a connection. Remote pictures come through
// "image://remote/…" only, which fetches with the app's HTTP client and its rules.
class NetworkRefusingInterceptor : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& path, DataType type) override;
    static NetworkRefusingInterceptor& instance();
};

} // namespace Corvane::Views
