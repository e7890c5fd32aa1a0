#pragma once

#include <QString>

#include <stdexcept>

namespace Corvane::Api::Events {

// A pushed message that cannot be taken as a whole; none of its events is delivered.
class XmppMessageError : public std::runtime_error {
public:
    explicit XmppMessageError(const QString& what);
};

} // namespace Corvane::Api::Events
