#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace Corvane::Platform {

// OpenSSL frees its per-thread state in an exit handler; the threads that ran transfers end
// before main() returns (see ProcessLifetime), so nothing is left to wait for here.
void initCurlGlobal()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Corvane::Platform
