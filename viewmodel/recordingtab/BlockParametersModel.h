#pragma once

#include <QObject>

namespace Corvane::ViewModel::RecordingTab {

// Whether a block of the recordings page is expanded and how many entries it shows. Both
// setters notify on every call, also without a change. UI thread only.
class BlockParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBlockExpanded READ IsBlockExpanded WRITE SetIsBlockExpanded NOTIFY isBlockExpandedChanged)
    Q_PROPERTY(int itemsInBlock READ ItemsInBlock WRITE SetItemsInBlock NOTIFY itemsInBlockChanged)

public:
    explicit BlockParametersModel(QObject* parent = nullptr);

    bool IsBlockExpanded() const { return isBlockExpanded; }
    void SetIsBlockExpanded(bool value);
    int ItemsInBlock() const { return itemsInBlock; }
    void SetItemsInBlock(int value);

Q_SIGNALS:
    void isBlockExpandedChanged();
    void itemsInBlockChanged();

private:
    // The blocks open expanded.
    bool isBlockExpanded = true;
    int itemsInBlock = 0;
};

} // namespace Corvane::ViewModel::RecordingTab
