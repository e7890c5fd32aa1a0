#pragma once

#include "viewmodel/ports/ListSelection.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The selection and scrolling of a ListView or GridView for the view models: the view's
// currentIndex, positionViewAtIndex, and the top of the scroller around it (the view itself
// when none is set). Without a view every call does nothing and nothing is selected. UI
// thread only.
class ListSelectionAdapter : public QObject, public ViewModel::Ports::ListSelection {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QQuickItem* scroller READ scroller WRITE setScroller NOTIFY scrollerChanged)

public:
    explicit ListSelectionAdapter(QObject* parent = nullptr);
    ~ListSelectionAdapter() override;

    QQuickItem* view() const { return listView; }
    void setView(QQuickItem* value);
    QQuickItem* scroller() const { return scrollItem; }
    void setScroller(QQuickItem* value);

    int SelectedIndex() const override;
    void SetSelectedIndex(int index) override;
    void ScrollIntoView(int index) override;
    void ScrollToTop() override;

Q_SIGNALS:
    void viewChanged();
    void scrollerChanged();

private:
    int Count() const;

    QPointer<QQuickItem> listView;
    QPointer<QQuickItem> scrollItem;
};

} // namespace Corvane::Views
