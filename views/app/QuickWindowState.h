#pragma once

#include "platform/core/Event.h"
#include "viewmodel/ports/WindowState.h"

#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace Corvane::Views {

// The main window as the view models see it: size, place, full-screen mode and visibility of
// a QQuickWindow, with the window's changes as events. A window that is gone reads as a
// hidden window of size 0. UI thread only.
class QuickWindowState final : public QObject, public ViewModel::Ports::WindowState {
    Q_OBJECT

public:
    explicit QuickWindowState(QQuickWindow* window, QObject* parent = nullptr);

    double Width() const override;
    double Height() const override;
    bool IsFullScreen() const override;
    void SetFullScreen(bool enabled) override;
    Platform::EventSubscription SubscribeSizeChanged(std::function<void()> handler) override;
    QRectF Bounds() const override;
    bool IsVisible() const override;
    Platform::EventSubscription SubscribeVisibilityChanged(std::function<void()> handler) override;

private:
    QPointer<QQuickWindow> m_window;
    Platform::Event<> m_sizeChanged;
    Platform::Event<> m_visibilityChanged;
};

} // namespace Corvane::Views
