#pragma once

#include "common/ActionLocker.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/views/ShellPeers.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/modules/size/SizeControllerModule.h"
#include "views/shell/MainPage.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Corvane::Tests {

// Clicks the item once it lies still inside the window and no action holds the lock: on a busy
// machine a page still lays its rows out after its load, and a tap while the lock is held is
// dropped, as the user's is. False, with the reason logged, when that does not come in time.
inline bool tapWhenReady(QuickHarness& harness, const std::function<QQuickItem*()>& find, int timeout = 30000)
{
    const QRectF rect = harness.settledRect(find, timeout,
                                            [] { return !Common::ActionLocker::Instance().ActionsAreLocked(); });
    if (rect.isEmpty())
        return false;
    harness.mouseClick(rect.center());
    return true;
}

// The shown page keeps its size from now on: the client information the start asked for has
// placed its banners, no reload for a size change is due (the size module reloads the page half
// a second after its size changed, and a reload remakes the tiles under a pending tap) and what
// such a reload asked the server has arrived.
inline bool pageSizeSettled(QuickHarness& harness, Views::MainPage* main, const ShellPeers& peers)
{
    auto* timer = main->ViewModelRoot()->SizeController()->findChild<QTimer*>(QStringLiteral("dispatcherTimer"));
    const bool settled = timer && QTest::qWaitFor(
                                      [&] {
                                          if (!main->FooterDialogInfo().isValid())
                                              return false;
                                          // A drawn frame lays the banners out first.
                                          harness.view().grabWindow();
                                          return !timer->isActive();
                                      },
                                      30000);
    if (!settled) {
        qWarning() << "page size not settled: banners" << main->FooterDialogInfo().isValid() << "reload due"
                   << (timer && timer->isActive());
        return false;
    }
    peers.waitForQuiet();
    return true;
}

} // namespace Corvane::Tests
