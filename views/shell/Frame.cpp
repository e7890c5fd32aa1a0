/*
 * Turns a registered page name into markup, has the StackView swap it in through a signal, and
 * reads the StackView's currentItem back to learn which page arrived.
 */
#include "views/shell/Frame.h"

#include "common/log/ImprovedLogger.h"
#include "platform/async/FireAndForget.h"
#include "views/pages/BrowsePageFrame.h"

namespace Corvane::Views {

Frame::Frame(QObject* parent) : QObject(parent) {}

Frame::~Frame() = default;

void Frame::RegisterPage(const QString& pageName, const QUrl& markup) { pages.insert(pageName, markup); }

void Frame::setStackView(QQuickItem* view)
{
    if (stack == view)
        return;
    stack = view;
    Q_EMIT stackViewChanged();
}

void Frame::setPaneOverlay(bool overlay)
{
    if (paneOverlay == overlay)
        return;
    paneOverlay = overlay;
    Q_EMIT paneOverlayChanged();
}

bool Frame::Navigate(const QString& pageName, const QVariant& parameter)
{
    const auto found = pages.constFind(pageName);
    if (found == pages.cend() || !stack)
        return false;
    // Told before the swap, because the StackView destroys the old page while pageRequested is
    // handled.
    if (current)
        current->OnNavigatingFrom();
    Q_EMIT pageRequested(*found);
    // This read relies on the handler having finished: with a queued connection it would still
    // find the old page here.
    auto* page = qobject_cast<BrowsePageFrame*>(stack->property("currentItem").value<QObject*>());
    if (!page) {
        Common::Logs::ImprovedLogger::Instance().AddToLog(
            Common::Logs::ImprovedLogMessage(QStringLiteral("The page did not load: ") + pageName, found->toString()));
        current = nullptr;
        currentName.clear();
        Q_EMIT currentPageChanged();
        return false;
    }
    current = page;
    currentName = pageName;
    page->OnNavigatedTo(parameter);
    Q_EMIT currentPageChanged();
    Platform::fireAndForget(LoadShown(page), QStringLiteral("Loading the page ") + pageName);
    return true;
}

QCoro::Task<> Frame::LoadShown(BrowsePageFrame* page)
{
    const QPointer<Frame> self(this);
    const QPointer<BrowsePageFrame> loading(page);
    co_await page->Loaded();
    // A load can outlast its page or the frame, hence the weak pointers. One that ends after a
    // newer navigation finds another page in current and stays silent.
    if (self && loading && loading == current)
        Q_EMIT pageLoaded();
}

QString Frame::CurrentPageName() const { return current ? current->Name() : QString(); }

} // namespace Corvane::Views
