#pragma once

namespace Corvane::Platform {

// Sets libcurl (and OpenSSL under it) up once for the process; safe from any thread.
// The thread that calls it first should be the main thread, whose state OpenSSL frees at exit.
void initCurlGlobal();

} // namespace Corvane::Platform
