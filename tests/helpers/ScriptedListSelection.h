#pragma once

#include "viewmodel/ports/ListSelection.h"

#include <QStringList>

namespace Corvane::Tests {

// A list that records every call ("SetSelectedIndex 3", "ScrollIntoView 3", "ScrollToTop") and
// keeps the selected index it was given.
class ScriptedListSelection final : public ViewModel::Ports::ListSelection {
public:
    QStringList calls;
    int selectedIndex = -1;

    int SelectedIndex() const override { return selectedIndex; }
    void SetSelectedIndex(int index) override
    {
        calls << QStringLiteral("SetSelectedIndex %1").arg(index);
        selectedIndex = index;
    }
    void ScrollIntoView(int index) override { calls << QStringLiteral("ScrollIntoView %1").arg(index); }
    void ScrollToTop() override { calls << QStringLiteral("ScrollToTop"); }
};

} // namespace Corvane::Tests
