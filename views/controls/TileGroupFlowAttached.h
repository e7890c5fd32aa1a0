#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The cells a tile takes in its home group's flow, set in markup as TileGroupFlow.columnSpan
// and TileGroupFlow.rowSpan (1 × 1 unless set). A change lays the flow out again.
class TileGroupFlowAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int columnSpan READ columnSpan WRITE setColumnSpan NOTIFY columnSpanChanged FINAL)
    Q_PROPERTY(int rowSpan READ rowSpan WRITE setRowSpan NOTIFY rowSpanChanged FINAL)

public:
    explicit TileGroupFlowAttached(QObject* tile);

    int columnSpan() const { return m_columnSpan; }
    void setColumnSpan(int span);
    int rowSpan() const { return m_rowSpan; }
    void setRowSpan(int span);

Q_SIGNALS:
    void columnSpanChanged();
    void rowSpanChanged();

private:
    void relayout() const;

    int m_columnSpan = 1;
    int m_rowSpan = 1;
};

} // namespace Corvane::Views
