/*
 * Carries a page's menu to the markup and the user's pick back to the page's handler. ShowMenu
 * stores entries and handler, then signals the new texts before the point, so the markup has them
 * when it opens. choose looks the index up in that same stored list.
 */
#include "views/shell/QuickMenuPresenter.h"

#include <QMetaMethod>

namespace Corvane::Views {

QuickMenuPresenter::QuickMenuPresenter(QObject* parent) : QObject(parent) {}

QuickMenuPresenter::~QuickMenuPresenter() = default;

QStringList QuickMenuPresenter::Entries() const
{
    QStringList texts;
    for (const auto& entry : shown)
        texts << entry.text;
    return texts;
}

void QuickMenuPresenter::ShowMenu(const QList<ViewModel::Ports::MenuEntry>& entries, QPointF position, Chosen chosen)
{
    shown = entries;
    chosenHandler = std::move(chosen);
    // A point left by an earlier menu must not open this one, least of all when it is empty.
    waitingPopup.reset();
    Q_EMIT entriesChanged();
    if (shown.isEmpty())
        return;
    // The menu's markup comes after the first frame: until then the point waits for it.
    if (!isSignalConnected(QMetaMethod::fromSignal(&QuickMenuPresenter::popupRequested)))
        waitingPopup = position;
    Q_EMIT popupRequested(position);
}

void QuickMenuPresenter::HideMenu()
{
    // Entries and handler stay, so a late pick still gets through.
    waitingPopup.reset();
    Q_EMIT hideRequested();
}

QVariant QuickMenuPresenter::takeWaitingPopup()
{
    if (!waitingPopup)
        return {};
    const QPointF point = *waitingPopup;
    waitingPopup.reset();
    return point;
}

void QuickMenuPresenter::choose(int index)
{
    if (index < 0 || index >= shown.size() || !chosenHandler)
        return;
    // The handler may open another menu, which replaces both.
    const auto entry = shown.at(index);
    const auto handler = chosenHandler;
    handler(entry);
}

} // namespace Corvane::Views
