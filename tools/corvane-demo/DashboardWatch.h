#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

// For the start benchmark: watches the app's window and, on the first frame swapped while a
// dashboard tile shows, prints "corvane-demo: dashboard filled renderer=<api> platform=<name>"
// and ends the run. UI thread only.
class DashboardWatch : public QObject {
    Q_OBJECT

public:
    explicit DashboardWatch(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameShown();

    QPointer<QQuickWindow> m_window;
    bool m_done = false;
};
