#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointingDevice>
#include <QQuickView>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;

namespace Corvane::Tests {

// Opens markup in a real window (offscreen: software rendering; under Xvfb: OpenGL) and
// drives it as a user would. Items are found by objectName through childItems(), which also
// reaches delegates that findChild misses. Qt only: the caller prepares the engine.
class QuickHarness {
public:
    QuickHarness();
    ~QuickHarness();

    QQmlEngine& engine();
    QQuickView& view() { return *m_view; }

    // Loads the markup into the window, shows it at the size and waits until it is exposed;
    // false with the errors in errorString() when it does not load.
    bool open(const QUrl& source, int width, int height);
    bool openData(const QByteArray& markup, int width, int height);
    QString errorString() const { return m_error; }
    QQuickItem* root() const;

    // Resizes and waits for the window's widthChanged (width() changes at once, the signal
    // comes later); false on time-out.
    bool resize(int width, int height);

    // The first item below the root (the root included) with this objectName, depth first.
    QQuickItem* find(const QString& objectName) const;
    // The same below another item (the item included).
    static QQuickItem* findBelow(QQuickItem* from, const QString& objectName);
    QList<QQuickItem*> findAll(const QString& objectName) const;
    // The item's rectangle in window coordinates.
    static QRectF sceneRect(const QQuickItem* item);

    // Where the item the finder gives lies once its layout has settled: the same rectangle,
    // inside the window, over two drawn frames in a row while ready() holds (a page still laying
    // out its rows, a banner coming in or a dialog's enter transition moves what a click aims
    // at). An empty rectangle, with the reason logged, when that does not happen in time.
    QRectF settledRect(const std::function<QQuickItem*()>& find, int timeout = 30000,
                       const std::function<bool()>& ready = {});
    // A left click at the settled item's centre; false when it did not settle.
    bool clickSettled(const std::function<QQuickItem*()>& find, int timeout = 30000);
    bool clickSettled(const QString& objectName, int timeout = 30000);

    void mouseClick(const QPointF& windowPoint);
    void touchTap(const QPointF& windowPoint);
    void stylusTap(const QPointF& windowPoint);
    // A hover as the given kind of pointer sends it to an item.
    static void hover(QQuickItem* item, const QPointingDevice* device, bool enter);
    static const QPointingDevice* mouseDevice();
    const QPointingDevice* touchDevice();

    // Why a window here draws without OpenGL (shader effects and the GL video item need it);
    // empty when it draws with OpenGL.
    static QString openGlMissing();

    // Writes the window's picture (grabWindow); the path is returned (empty on failure).
    QString savePng(const QString& path);

private:
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<QPointingDevice> m_touch;
    std::unique_ptr<QPointingDevice> m_stylus;
    QString m_error;
};

} // namespace Corvane::Tests
