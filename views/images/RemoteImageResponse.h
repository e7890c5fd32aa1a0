#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QString>

#include <memory>
#include <mutex>

namespace Corvane::Views {

// One picture request. The result is handed over from the pool thread through a shared
// state that the response leaves when the engine drops it, so a late result finds nobody.
class RemoteImageResponse : public QQuickImageResponse {
    Q_OBJECT

public:
    struct State {
        std::recursive_mutex mutex;
        RemoteImageResponse* response = nullptr;
    };

    RemoteImageResponse();
    ~RemoteImageResponse() override;

    std::shared_ptr<State> state() const { return m_state; }
    // Stores the result and announces it; any thread.
    static void deliver(const std::shared_ptr<State>& state, const QImage& image, const QString& error);

    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override;

private:
    std::shared_ptr<State> m_state;
    QImage m_image;
    QString m_error;
};

} // namespace Corvane::Views
