/*
 * Takes over http and https links opened through QDesktopServices, notes each URL and, when
 * following is on, fetches it and notes the reply status. Lists are read and written under the
 * mutex in m_record.
 */
#include "tests/helpers/TestBrowser.h"

#include "platform/async/FireAndForget.h"
#include "platform/net/HttpClient.h"

#include <QDesktopServices>

namespace Corvane::Tests {

TestBrowser::TestBrowser()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

TestBrowser::~TestBrowser()
{
    // Qt would otherwise keep handing links to a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestBrowser::setFollow(bool follow) { m_follow = follow; }

QList<QUrl> TestBrowser::opened() const
{
    QMutexLocker lock(&m_record->mutex);
    return m_record->opened;
}

QList<int> TestBrowser::statuses() const
{
    QMutexLocker lock(&m_record->mutex);
    return m_record->statuses;
}

void TestBrowser::clear()
{
    QMutexLocker lock(&m_record->mutex);
    m_record->opened.clear();
    m_record->statuses.clear();
}

void TestBrowser::open(const QUrl& url)
{
    {
        QMutexLocker lock(&m_record->mutex);
        m_record->opened << url;
    }
    if (!m_follow)
        return;
    // Driven by this thread's event loop, where the app's listener answers as well.
    Platform::fireAndForget(
        [record = m_record, url]() -> QCoro::Task<> {
            // Works on its own copy of m_record, not on this. Statuses arrive in order of
            // completion, possibly after clear().
            Platform::HttpRequest request;
            request.url = url;
            const Platform::HttpReply reply = co_await Platform::HttpClient().sendAsync(request);
            // Locked only after the await, so opened() is not blocked while the request runs.
            QMutexLocker lock(&record->mutex);
            record->statuses << reply.status;
        },
        QStringLiteral("test browser"));
}

} // namespace Corvane::Tests
