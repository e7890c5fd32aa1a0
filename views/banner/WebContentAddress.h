#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The address of server web content as the native card shows it. Only an absolute https
// address with a host is shown; any other text (other schemes, relative or broken addresses)
// leaves `shown` false and the host empty. The content is never loaded in the process:
// openInBrowser() hands a shown address to the desktop's URL handler (the system browser;
// QDesktopServices::setUrlHandler replaces it). UI thread.
class WebContentAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(bool shown READ isShown NOTIFY sourceChanged FINAL)
    Q_PROPERTY(QString host READ host NOTIFY sourceChanged FINAL)

public:
    explicit WebContentAddress(QObject* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    bool isShown() const { return m_url.isValid(); }
    QString host() const { return m_url.host(); }

    // False when nothing is shown or the handler refused the address.
    Q_INVOKABLE bool openInBrowser() const;

    // The address when it may be shown, else an empty one.
    static QUrl shownAddress(const QString& source);

Q_SIGNALS:
    void sourceChanged();

private:
    QString m_source;
    QUrl m_url;
};

} // namespace Corvane::Views
