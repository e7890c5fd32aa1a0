/*
 * Ties a response to a state block that outlives it, so delivery and destruction exclude each
 * other through one mutex.
 */
#include "views/images/RemoteImageResponse.h"

namespace Corvane::Views {

RemoteImageResponse::RemoteImageResponse()
    : m_state(std::make_shared<State>())
{
    m_state->response = this;
}

RemoteImageResponse::~RemoteImageResponse()
{
    std::lock_guard lock(m_state->mutex);
    m_state->response = nullptr;
}

void RemoteImageResponse::deliver(const std::shared_ptr<State>& state, const QImage& image, const QString& error)
{
    // Held while finished is emitted. A directly connected slot may destroy the response, whose
    // destructor locks again on this thread, hence the recursive mutex.
    std::lock_guard lock(state->mutex);
    if (!state->response)
        return;
    state->response->m_image = image;
    state->response->m_error = error;
    Q_EMIT state->response->finished();
}

QQuickTextureFactory* RemoteImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString RemoteImageResponse::errorString() const
{
    return m_error;
}

} // namespace Corvane::Views
