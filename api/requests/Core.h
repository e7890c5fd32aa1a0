#pragma once

#include <QString>

namespace Corvane::Api {

class ICorvaneClient;

// Holder of the UI callback, the session, the server and the app version: the static names
// reach those of the current app services (AppServices::core).
class Core {
public:
    Core() = delete;

    static constexpr const char* API_VERSION = "3.0";

    // Not owned; the registered page outlives every request.
    static ICorvaneClient* CorvaneClient();
    static void SetCorvaneClient(ICorvaneClient* client);

    static QString CorvaneVersion();
    static void SetCorvaneVersion(const QString& version);

    static QString SessionID();
    static void SetSessionID(const QString& sessionId);

    static QString CorvaneServer();
    static void SetCorvaneServer(const QString& server);
};

} // namespace Corvane::Api
