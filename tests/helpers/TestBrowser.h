#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QUrl>

#include <memory>

namespace Corvane::Tests {

// Plays the user's browser for the sign-in tests: the http and https addresses the app opens
// with QDesktopServices come here, and each is fetched with the app's HTTP client (libcurl),
// following its redirects as a browser does, the last one to the app's own listener. With
// follow off the page is taken and nothing more happens: the user never comes back.
// Registered for the life of the object; UI thread.
class TestBrowser : public QObject {
    Q_OBJECT

public:
    TestBrowser();
    ~TestBrowser() override;

    void setFollow(bool follow);
    QList<QUrl> opened() const;
    // Fetches that have ended, and the status of the last answer of each.
    QList<int> statuses() const;
    void clear();

public Q_SLOTS:
    void open(const QUrl& url);

private:
    struct Record {
        QMutex mutex;
        QList<QUrl> opened;
        QList<int> statuses;
    };
    std::shared_ptr<Record> m_record = std::make_shared<Record>();
    bool m_follow = true;
};

} // namespace Corvane::Tests
