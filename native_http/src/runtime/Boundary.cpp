/*
 * Maps C++ exceptions to HRESULTs in one place for the boundary templates.
 */
#include "runtime/Boundary.h"

#include "runtime/HresultError.h"

#include <new>
#include <stdexcept>

namespace Restova::Runtime {

HRESULT hresultFromCurrentException() noexcept
{
    try {
        // Rethrows the exception being handled to sort it by type; with none in flight this would
        // terminate the process.
        throw;
    } catch (const HresultError& error) {
        return error.code();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::invalid_argument&) {
        return E_INVALIDARG;
    } catch (const std::out_of_range&) {
        return E_BOUNDS;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace Restova::Runtime
