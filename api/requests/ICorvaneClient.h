#pragma once

#include "common/PageKinds.h"
#include "common/RequestKinds.h"
#include "types/Session/SessionDataModel.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Api {

// The user interface as the server-facing code sees it; the main page implements it
// and registers itself in Core.
class ICorvaneClient {
public:
    virtual ~ICorvaneClient() = default;

    // A new session answer has arrived.
    virtual void UpdateSessionUI(const QString& username, const QString& password,
                                 const std::shared_ptr<Types::Session::SessionDataModel>& sessionData) = 0;
    virtual void BlockUI(const QString& message) = 0;
    virtual void UnblockUI() = 0;
    virtual QCoro::Task<> ShowWindowsLibraryError() = 0;
    virtual QCoro::Task<QString> PromptPasswordInput(const QString& title, const QString& message) = 0;
    virtual QCoro::Task<QString> PromptInput(const QString& title, const QString& message) = 0;
    virtual QCoro::Task<QString> PromptMessage(const QString& title, const QString& message) = 0;
    virtual QCoro::Task<bool> StartCorvane(Common::AppStartTrigger appStartTrigger, bool loggingIn,
                                           const QString& username, const QString& password,
                                           std::optional<Common::ActivePageName> desiredPage) = 0;
};

} // namespace Corvane::Api
