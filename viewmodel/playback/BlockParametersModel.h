#pragma once

#include <QObject>

namespace Corvane::ViewModel::Playback {

// Whether a block of the recordings tab is expanded and how many items it holds. Every setter
// notifies, also when the value stays. UI thread only.
class BlockParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBlockExpanded READ IsBlockExpanded WRITE SetIsBlockExpanded NOTIFY isBlockExpandedChanged)
    Q_PROPERTY(qint32 itemsInBlock READ ItemsInBlock WRITE SetItemsInBlock NOTIFY itemsInBlockChanged)

public:
    explicit BlockParametersModel(QObject* parent = nullptr);

    bool IsBlockExpanded() const { return isBlockExpanded; }
    void SetIsBlockExpanded(bool value);
    qint32 ItemsInBlock() const { return itemsInBlock; }
    void SetItemsInBlock(qint32 value);

Q_SIGNALS:
    void isBlockExpandedChanged();
    void itemsInBlockChanged();

private:
    bool isBlockExpanded = false;
    qint32 itemsInBlock = 0;
};

} // namespace Corvane::ViewModel::Playback
