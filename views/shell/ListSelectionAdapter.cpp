/*
 * Drives a Qt Quick item view through property and method names instead of a C++ view class, so
 * ListView and GridView are handled alike. Indexes are checked against the view's count at the
 * time of the call.
 */
#include "views/shell/ListSelectionAdapter.h"

namespace Corvane::Views {

namespace {
// ItemView.Contain: the least scrolling that brings the item into view.
constexpr int kPositionContain = 2;
} // namespace

ListSelectionAdapter::ListSelectionAdapter(QObject* parent) : QObject(parent) {}

ListSelectionAdapter::~ListSelectionAdapter() = default;

void ListSelectionAdapter::setView(QQuickItem* value)
{
    if (listView == value)
        return;
    listView = value;
    Q_EMIT viewChanged();
}

void ListSelectionAdapter::setScroller(QQuickItem* value)
{
    if (scrollItem == value)
        return;
    scrollItem = value;
    Q_EMIT scrollerChanged();
}

int ListSelectionAdapter::Count() const { return listView ? listView->property("count").toInt() : 0; }

int ListSelectionAdapter::SelectedIndex() const { return listView ? listView->property("currentIndex").toInt() : -1; }

void ListSelectionAdapter::SetSelectedIndex(int index)
{
    if (!listView)
        return;
    // An index outside the list clears the selection: with 5 items, 5 and -2 both become -1, while
    // 4 is kept.
    listView->setProperty("currentIndex", index >= 0 && index < Count() ? index : -1);
}

void ListSelectionAdapter::ScrollIntoView(int index)
{
    if (!listView || index < 0 || index >= Count())
        return;
    QMetaObject::invokeMethod(listView, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kPositionContain));
}

void ListSelectionAdapter::ScrollToTop()
{
    QQuickItem* target = scrollItem ? scrollItem.data() : listView.data();
    if (!target)
        return;
    // originY rather than 0, because a view's content can begin elsewhere, such as at a negative
    // y.
    target->setProperty("contentY", target->property("originY").toReal());
}

} // namespace Corvane::Views
