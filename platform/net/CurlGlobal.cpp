#include "platform/net/CurlGlobal.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace Corvane::Platform {

void initCurlGlobal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // OpenSSL frees its per-thread state in an exit handler registered by now; pool
        // threads that ran transfers free theirs when they end, so they must end first
        // (handlers run in reverse order of registration). Once the application has gone, so
        // has the global pool, its threads joined: asking for it then finds a dead one.
        std::atexit([] {
            if (!QCoreApplication::instance())
                return;
            if (QThreadPool* pool = QThreadPool::globalInstance())
                pool->waitForDone(5000);
        });
    });
}

} // namespace Corvane::Platform
