/*
 * Starts a background load for each picture request and returns the response at once; the result
 * reaches it later through its shared state.
 */
#include "views/images/RemoteImageProvider.h"

#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "views/images/RemoteImageResponse.h"

namespace Corvane::Views {

RemoteImageProvider::RemoteImageProvider(std::shared_ptr<RemoteImageStore> store)
    : m_store(std::move(store))
{
}

QQuickImageResponse* RemoteImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new RemoteImageResponse;
    // The task holds the state, not the response, which the engine may delete while the load is
    // still running.
    const auto state = response->state();
    const auto address = RemoteImageStore::addressOf(id);
    if (!address) {
        RemoteImageResponse::deliver(state, {}, QStringLiteral("Only http and https pictures are fetched"));
        return response;
    }
    Platform::fireAndForget(
        [store = m_store, state, url = *address, requestedSize]() -> QCoro::Task<> {
            // load blocks, so it runs as a pool job; the captured pointer keeps the store alive
            // even if the provider goes first.
            auto job = [store, url, requestedSize] { return store->load(url, requestedSize); };
            const RemoteImageStore::Result result = co_await Platform::runOnPool(job);
            RemoteImageResponse::deliver(state, result.image, result.error);
        },
        QStringLiteral("remote picture"));
    return response;
}

} // namespace Corvane::Views
