#pragma once

#include <QString>

#include <stdexcept>

namespace Corvane::Api::Broadcast {

// An alias of a browse answer that its "TYPES" table does not name: the whole answer fails.
class MissingTypeError : public std::out_of_range {
public:
    explicit MissingTypeError(const QString& alias);

    const QString& alias() const { return m_alias; }

private:
    QString m_alias;
};

} // namespace Corvane::Api::Broadcast
