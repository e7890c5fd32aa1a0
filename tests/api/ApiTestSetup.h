#pragma once

#include "api/services/AppServices.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/support/FakeCatalogueServer.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

namespace Corvane::Tests {

// Opens the app log of this test process in the temporary home.
inline void openAppLog()
{
    auto& logger = Common::Logs::ImprovedLogger::Instance();
    if (!logger.IsLogOpened())
        logger.OpenLog(true, QStringLiteral("log"), false);
}

// Points the app's HTTP client and identity at the fake servers: their CA and names,
// the test key and user id, and short request time-outs.
inline void useCatalogue(const QList<const FakeCatalogueServer*>& servers, int totalTimeoutMs = 3000)
{
    Platform::HttpClientSettings settings = Platform::HttpClient::defaultSettings();
    settings.resolveOverrides.clear();
    for (const FakeCatalogueServer* server : servers) {
        if (!server->caFile().isEmpty())
            settings.caFile = server->caFile();
        settings.resolveOverrides << server->resolveOverrides();
    }
    Platform::HttpClient::setDefaultSettings(settings);
    Common::LocalSettings::SetUserUid(QString::fromLatin1(FakeCatalogueServer::kUserUid));
    Common::LocalSettings::SetSecurityKey(QString::fromLatin1(FakeCatalogueServer::kSecurityKey));
    Platform::SettingsContainer::local().setText(QStringLiteral("ApiConnectTimeoutMs"), QStringLiteral("2000"));
    Platform::SettingsContainer::local().setText(QStringLiteral("ApiTotalTimeoutMs"), QString::number(totalTimeoutMs));
    openAppLog();
}

// Options for a test case's own app services with the HTTP settings useCatalogue left in the
// process default.
inline Api::AppServices::Options catalogueServices()
{
    Api::AppServices::Options options;
    options.http = Platform::PlatformServices::current().httpSettings();
    return options;
}

// Runs the task to its end on a nested event loop of the calling thread.
template <typename T> T awaitTask(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }

// The app log of this test process, opened on first use in the temporary home.
inline QString appLog()
{
    openAppLog();
    Common::Logs::ImprovedLogger::Instance().WaitForWriter();
    QFile file(QDir(Common::FolderWorker().GetFolderForLogging()).filePath(QStringLiteral("log-1.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace Corvane::Tests
