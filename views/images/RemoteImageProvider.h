#pragma once

#include "views/images/RemoteImageStore.h"

#include <QQuickAsyncImageProvider>

#include <memory>

namespace Corvane::Views {

// The "remote" image provider: markup shows "image://remote/<address>" and the picture is
// fetched and decoded by a RemoteImageStore on the thread pool, never on the UI thread. An
// address that is not http or https fails at once without a request.
class RemoteImageProvider : public QQuickAsyncImageProvider {
public:
    explicit RemoteImageProvider(std::shared_ptr<RemoteImageStore> store);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::shared_ptr<RemoteImageStore> m_store;
};

} // namespace Corvane::Views
