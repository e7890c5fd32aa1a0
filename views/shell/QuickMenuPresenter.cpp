#include "views/shell/QuickMenuPresenter.h"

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
    Q_EMIT entriesChanged();
    if (!shown.isEmpty())
        Q_EMIT popupRequested(position);
}

void QuickMenuPresenter::HideMenu() { Q_EMIT hideRequested(); }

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
