/*
 * Passes the text to std::runtime_error as UTF-8, which what() then returns.
 */
#include "api/events/XmppMessageError.h"

namespace Corvane::Api::Events {

XmppMessageError::XmppMessageError(const QString& what) : std::runtime_error(what.toStdString()) {}

} // namespace Corvane::Api::Events
