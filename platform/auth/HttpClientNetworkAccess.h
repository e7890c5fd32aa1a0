#pragma once

#include <QNetworkAccessManager>

namespace Corvane::Platform {

// A network access manager for Qt classes that make their own requests (the OAuth flow's
// token exchange): each request becomes an HttpClientNetworkReply, so it goes out through the
// app's one HTTP client. Thread of the owner only.
class HttpClientNetworkAccess : public QNetworkAccessManager {
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData = nullptr) override;
};

} // namespace Corvane::Platform
