/*
 * Shows QML in one QQuickView, finds items in it by walking the visual tree, and sends them mouse,
 * touch, stylus and hover events. open() or openData() comes first, since the lookups start at the
 * root item they load. A click by name passes through find(), settledRect() and mouseClick(), so
 * it aims at a place that has stopped moving. The touch and stylus devices are made at their first
 * use and kept for later taps.
 */
#include "tests/support/quick/QuickHarness.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

namespace Corvane::Tests {

namespace {

// Adds a parent before its children, so the list is in depth-first order. With firstOnly, the
// first hit makes the remaining calls return at once. A null item adds nothing, which lets a
// lookup run before anything is loaded.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found, bool firstOnly)
{
    if (!item || (firstOnly && !found.isEmpty()))
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        collect(child, name, found, firstOnly);
}

} // namespace

QuickHarness::QuickHarness()
    : m_view(std::make_unique<QQuickView>())
{
    // The root item follows the window's size, so resize() lays the page out anew.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
}

QuickHarness::~QuickHarness() = default;

QQmlEngine& QuickHarness::engine()
{
    return *m_view->engine();
}

bool QuickHarness::open(const QUrl& source, int width, int height)
{
    m_view->setSource(source);
    // A source that loads asynchronously, from the network say, is not Ready yet and counts as a
    // failure.
    if (m_view->status() != QQuickView::Ready) {
        m_error.clear();
        for (const auto& error : m_view->errors())
            m_error += error.toString() + QLatin1Char('\n');
        return false;
    }
    m_view->resize(width, height);
    m_view->show();
    return QTest::qWaitForWindowExposed(m_view.get());
}

bool QuickHarness::openData(const QByteArray& markup, int width, int height)
{
    QQmlComponent component(m_view->engine());
    component.setData(markup, QUrl(QStringLiteral("qrc:/harness.qml")));
    if (!component.isReady()) {
        m_error = component.errorString();
        return false;
    }
    // Created in the view's root context, so the markup sees the properties set there.
    auto* item = qobject_cast<QQuickItem*>(component.create(m_view->rootContext()));
    if (!item) {
        m_error = component.errorString();
        return false;
    }
    // The component is a local that ends with this call, so the view is given only the item.
    m_view->setContent(QUrl(), nullptr, item);
    m_view->resize(width, height);
    m_view->show();
    return QTest::qWaitForWindowExposed(m_view.get());
}

QQuickItem* QuickHarness::root() const
{
    return m_view->rootObject();
}

bool QuickHarness::resize(int width, int height)
{
    // An unchanged width sends no widthChanged, and waiting for it would run into the time-out. A
    // change of height alone is therefore not waited for.
    if (m_view->width() == width) {
        m_view->resize(width, height);
        return true;
    }
    // The spy is in place before the resize, so a signal sent during it is counted; wait() alone
    // would see only later ones.
    QSignalSpy widthChanged(m_view.get(), &QWindow::widthChanged);
    m_view->resize(width, height);
    return widthChanged.count() > 0 || widthChanged.wait(30000);
}

QQuickItem* QuickHarness::find(const QString& objectName) const { return findBelow(root(), objectName); }

QQuickItem* QuickHarness::findBelow(QQuickItem* from, const QString& objectName)
{
    QList<QQuickItem*> found;
    collect(from, objectName, found, true);
    return found.value(0);
}

QList<QQuickItem*> QuickHarness::findAll(const QString& objectName) const
{
    QList<QQuickItem*> found;
    collect(root(), objectName, found, false);
    return found;
}

QRectF QuickHarness::sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QRectF QuickHarness::settledRect(const std::function<QQuickItem*()>& find, int timeout,
                                 const std::function<bool()>& ready)
{
    QRectF last;
    int still = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            // A drawn frame polishes the scene first, so the rectangle is the one on screen.
            m_view->grabWindow();
            // Looked up anew in each round, because the page may have replaced the item since the
            // last one.
            const QQuickItem* item = find();
            if (!item || !item->isVisible() || (ready && !ready())) {
                still = 0;
                // Forgetting the rectangle makes an item that comes back at the same place settle
                // from the start.
                last = {};
                return false;
            }
            const QRectF rect = sceneRect(item);
            const QRectF window(0, 0, m_view->width(), m_view->height());
            // Counts how often the rectangle repeated. The first sight gives 0 and two equal ones
            // after it give 1 and 2, which ends the wait; a move, an empty rectangle or a centre
            // outside the window sets it back to 0.
            still = rect == last && !rect.isEmpty() && window.contains(rect.center()) ? still + 1 : 0;
            last = rect;
            return still >= 2;
        },
        timeout);
    if (settled)
        return last;
    // The finder and ready() run once more for the log, so it tells the state after the time-out.
    const QQuickItem* item = find();
    qWarning() << "item not settled:" << (item ? (item->isVisible() ? "shown" : "hidden") : "missing") << last
               << "ready:" << (!ready || ready());
    return {};
}

bool QuickHarness::clickSettled(const std::function<QQuickItem*()>& find, int timeout)
{
    const QRectF rect = settledRect(find, timeout);
    // A settled rectangle is not empty, so an empty one means the time-out.
    if (rect.isEmpty())
        return false;
    mouseClick(rect.center());
    return true;
}

bool QuickHarness::clickSettled(const QString& objectName, int timeout)
{
    return clickSettled([this, objectName] { return find(objectName); }, timeout);
}

void QuickHarness::mouseClick(const QPointF& windowPoint)
{
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, windowPoint.toPoint());
}

const QPointingDevice* QuickHarness::touchDevice()
{
    if (!m_touch)
        m_touch.reset(QTest::createTouchDevice());
    return m_touch.get();
}

void QuickHarness::touchTap(const QPointF& windowPoint)
{
    auto* device = const_cast<QPointingDevice*>(touchDevice());
    // Each touchEvent() is a temporary that sends its event at the end of its statement, so the
    // press arrives before the release.
    QTest::touchEvent(m_view.get(), device).press(0, windowPoint.toPoint());
    QTest::touchEvent(m_view.get(), device).release(0, windowPoint.toPoint());
}

void QuickHarness::stylusTap(const QPointF& windowPoint)
{
    if (!m_stylus) {
        m_stylus = std::make_unique<QPointingDevice>(QStringLiteral("harness stylus"), 2, QInputDevice::DeviceType::Stylus,
                                                     QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 3);
    }
    const QPointF global = m_view->mapToGlobal(windowPoint.toPoint());
    // The press has half pressure and the left button held; the release has no pressure and no
    // button held.
    QTabletEvent press(QEvent::TabletPress, m_stylus.get(), windowPoint, global, 0.5, 0, 0, 0, 0, 0, {}, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::sendEvent(m_view.get(), &press);
    QTabletEvent release(QEvent::TabletRelease, m_stylus.get(), windowPoint, global, 0, 0, 0, 0, 0, 0, {}, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::sendEvent(m_view.get(), &release);
}

void QuickHarness::hover(QQuickItem* item, const QPointingDevice* device, bool enter)
{
    // The points are in the item's own coordinates. Entering goes from (-1, -1), just outside, to
    // the centre, and leaving goes back. The event is sent straight to the item, so the real
    // pointer's place does not matter.
    const QPointF inside(item->width() / 2, item->height() / 2);
    const QPointF outside(-1, -1);
    QHoverEvent event(enter ? QEvent::HoverEnter : QEvent::HoverLeave, enter ? inside : outside, enter ? inside : outside,
                      enter ? outside : inside, {}, device);
    QCoreApplication::sendEvent(item, &event);
}

const QPointingDevice* QuickHarness::mouseDevice()
{
    return QPointingDevice::primaryPointingDevice();
}

QString QuickHarness::openGlMissing()
{
    QuickHarness probe;
    // The graphics API is settled once a window's scene graph is up, so an empty item is shown
    // before asking.
    if (!probe.openData("import QtQuick\nItem {}", 100, 100))
        return QStringLiteral("no window: ") + probe.errorString();
    if (probe.view().rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
        return QStringLiteral("no OpenGL context on platform ") + QGuiApplication::platformName();
    return {};
}

QString QuickHarness::savePng(const QString& path)
{
    // A failed grab gives a null image, which save() refuses, so that too returns an empty path.
    return m_view->grabWindow().save(path, "PNG") ? path : QString();
}

} // namespace Corvane::Tests
