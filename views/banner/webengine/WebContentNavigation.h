#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// What the web engine view may load of server web content. The page loads from its own
// https host; a top-level navigation or a new window to another https host goes to the system
// browser (the same hand-over as the card's, through QDesktopServices) and loads nothing
// inside; every other scheme (http, file, data, javascript, about, …) is refused. Frames
// inside the page may come from any https host. UI thread.
class WebContentNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged FINAL)

public:
    enum class Decision { Load, Browser, Refuse };
    Q_ENUM(Decision)

    explicit WebContentNavigation(QObject* parent = nullptr);

    // The address of the content shown (an https address the card would show).
    QUrl address() const { return m_address; }
    void setAddress(const QUrl& address);

    // The rule alone, without handing anything over.
    Decision decide(const QUrl& target, bool mainFrame) const;

    // True when the view may load the target; a target for the browser is handed over.
    Q_INVOKABLE bool allow(const QUrl& target, bool mainFrame) const;
    // A window the page asks for: an https address goes to the browser, nothing opens here.
    Q_INVOKABLE void openWindow(const QUrl& target) const;

Q_SIGNALS:
    void addressChanged();

private:
    QUrl m_address;
};

} // namespace Corvane::Views
