/*
 * Rethrows the stored exception locally to reach its type and text.
 */
#include "platform/async/ExceptionText.h"

namespace Corvane::Platform {

QString exceptionText(std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("no exception");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace Corvane::Platform
