#pragma once

namespace Corvane::ViewModel::Ports {

// The selection of a page's item list or tile grid, and its scrolling. Indexes are positions
// in the list the view model gave the page; -1 selects nothing. UI thread only.
class ListSelection {
public:
    virtual ~ListSelection() = default;

    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    // Scrolls the list until the item at index is in view; an index out of range does nothing.
    virtual void ScrollIntoView(int index) = 0;
    // Scrolls the page around the list back to its top, keeping the horizontal offset.
    virtual void ScrollToTop() = 0;
};

} // namespace Corvane::ViewModel::Ports
