/*
 * Pairs an HRESULT with the message that std::runtime_error stores.
 */
#include "runtime/HresultError.h"

namespace Restova::Runtime {

HresultError::HresultError(HRESULT code, const char* what) : std::runtime_error(what), code_(code) {}

} // namespace Restova::Runtime
