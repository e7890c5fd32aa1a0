/*
 * Forwards the static getters and setters to the CoreState of the current app services.
 */
#include "api/requests/Core.h"

#include "api/services/AppServices.h"

namespace Corvane::Api {

namespace {

// Looked up anew on each call, so values set under one services object are not seen once another
// is current.
CoreState& state() { return AppServices::current().core(); }

} // namespace

ICorvaneClient* Core::CorvaneClient() { return state().client(); }
void Core::SetCorvaneClient(ICorvaneClient* client) { state().setClient(client); }

QString Core::CorvaneVersion() { return state().version(); }
void Core::SetCorvaneVersion(const QString& version) { state().setVersion(version); }

QString Core::SessionID() { return state().sessionId(); }
void Core::SetSessionID(const QString& sessionId) { state().setSessionId(sessionId); }

QString Core::CorvaneServer() { return state().server(); }
void Core::SetCorvaneServer(const QString& server) { state().setServer(server); }

} // namespace Corvane::Api
