#pragma once

#include "platform/async/Cancellation.h"
#include "platform/net/HttpTypes.h"

#include <QByteArray>
#include <QNetworkReply>

namespace Corvane::Platform {

// A Qt network reply whose transfer is one request of the app's HTTP client (libcurl, TLS
// verification always on, the client's CA file and time-outs). The answer arrives whole:
// metaDataChanged, readyRead and finished come together, from the event loop.
// Thread of the owner only.
class HttpClientNetworkReply : public QNetworkReply {
    Q_OBJECT

public:
    HttpClientNetworkReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                           QByteArray body, QObject* parent = nullptr);
    ~HttpClientNetworkReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    void start(HttpRequest request);
    void complete(const HttpReply& reply);

    CancellationSource m_cancel;
    QByteArray m_body;
    qint64 m_read = 0;
};

} // namespace Corvane::Platform
