/*
 * Builds the exception text from the alias and keeps the alias itself for handlers.
 */
#include "api/broadcast/MissingTypeError.h"

namespace Corvane::Api::Broadcast {

MissingTypeError::MissingTypeError(const QString& alias)
    : std::out_of_range("the answer's type table has no alias \"" + alias.toStdString() + "\""), m_alias(alias)
{
}

} // namespace Corvane::Api::Broadcast
