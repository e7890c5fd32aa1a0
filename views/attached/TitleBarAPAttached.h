#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// Title bar colours set in markup as TitleBarAP.<name>. The window manager draws the title
// bar here, so a change is only recorded (TitleBarColors::Current()): whichever element
// changed a colour last wins, and setting the same colour again records nothing.
class TitleBarAPAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor foregroundColor READ GetForegroundColor WRITE SetForegroundColor NOTIFY foregroundColorChanged FINAL)
    Q_PROPERTY(QColor backgroundColor READ GetBackgroundColor WRITE SetBackgroundColor NOTIFY backgroundColorChanged FINAL)
    Q_PROPERTY(QColor buttonForegroundColor READ GetButtonForegroundColor WRITE SetButtonForegroundColor NOTIFY buttonForegroundColorChanged FINAL)
    Q_PROPERTY(QColor buttonBackgroundColor READ GetButtonBackgroundColor WRITE SetButtonBackgroundColor NOTIFY buttonBackgroundColorChanged FINAL)

public:
    explicit TitleBarAPAttached(QObject* parent = nullptr);

    QColor GetForegroundColor() const { return m_foregroundColor; }
    void SetForegroundColor(const QColor& value);
    QColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor& value);
    QColor GetButtonForegroundColor() const { return m_buttonForegroundColor; }
    void SetButtonForegroundColor(const QColor& value);
    QColor GetButtonBackgroundColor() const { return m_buttonBackgroundColor; }
    void SetButtonBackgroundColor(const QColor& value);

Q_SIGNALS:
    void foregroundColorChanged();
    void backgroundColorChanged();
    void buttonForegroundColorChanged();
    void buttonBackgroundColorChanged();

private:
    QColor m_foregroundColor;
    QColor m_backgroundColor;
    QColor m_buttonForegroundColor;
    QColor m_buttonBackgroundColor;
};

} // namespace Corvane::Views
