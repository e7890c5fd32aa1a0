#pragma once

#include "viewmodel/ports/MenuPresenter.h"

#include <QStringList>

namespace Corvane::Tests {

// A context menu that records what it was asked to show ("ShowMenu 3 at 10,20", "HideMenu")
// and keeps the last entries; choose(i) picks entry i as the user would.
class ScriptedMenuPresenter final : public ViewModel::Ports::MenuPresenter {
public:
    QStringList calls;
    QList<ViewModel::Ports::MenuEntry> entries;

    void ShowMenu(const QList<ViewModel::Ports::MenuEntry>& shown, QPointF position, Chosen chosen) override
    {
        calls << QStringLiteral("ShowMenu %1 at %2,%3").arg(shown.size()).arg(position.x()).arg(position.y());
        entries = shown;
        m_chosen = std::move(chosen);
    }
    void HideMenu() override { calls << QStringLiteral("HideMenu"); }

    // False when no menu is shown or i is out of range.
    bool choose(qsizetype i)
    {
        if (!m_chosen || i < 0 || i >= entries.size())
            return false;
        m_chosen(entries[i]);
        return true;
    }

private:
    Chosen m_chosen;
};

} // namespace Corvane::Tests
