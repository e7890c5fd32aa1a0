#include "views/app/GraphicsWarmUp.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace Corvane::Views {

GraphicsWarmUp::GraphicsWarmUp()
{
    if (!qGuiApp || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // The context is never made current: no surface is needed, and a failure only means the
    // scene graph loads the driver itself later.
    m_thread = std::thread([] {
        QOpenGLContext context;
        context.create();
    });
}

GraphicsWarmUp::~GraphicsWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Corvane::Views
