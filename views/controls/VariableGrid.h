#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariant>

namespace Corvane::Views {

// The root of a tile: shows the tile's "playPauseButton" only while a mouse pointer is over
// the tile and the tile shows an item (`item`: the tile's record, as
// std::shared_ptr<BroadcastBaseItem>). Touch and pen never show it; leaving hides it for any
// pointer. The button is looked up, and hovering watched, each time the tile enters a window,
// and the watch is dropped when it leaves one, so a tile that is unloaded and loaded again
// hovers as before. A tile without such a button ignores hovering.
class VariableGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool hoverWatched READ hoverWatched NOTIFY hoverWatchedChanged FINAL)

public:
    explicit VariableGrid(QQuickItem* parent = nullptr);

    QVariant item() const { return m_item; }
    void setItem(const QVariant& item);
    bool hoverWatched() const { return acceptHoverEvents(); }

Q_SIGNALS:
    void itemChanged();
    void hoverWatchedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    void VariableGrid_Loaded();
    void VariableGrid_Unloaded();
    QQuickItem* findButton(QQuickItem* root) const;

    QVariant m_item;
    QPointer<QQuickItem> m_playPauseButton;
};

} // namespace Corvane::Views
