/*
 * Keeps the alias table in two containers that grow together, a hash for lookup and a list that
 * preserves insertion order.
 */
#include "api/broadcast/BroadcastTypesDictionary.h"

#include "api/broadcast/MissingTypeError.h"

namespace Corvane::Api::Broadcast {

bool BroadcastTypesDictionary::add(const QString& alias, const QString& typeName)
{
    // The first type name of an alias wins: a repeat changes neither container.
    if (m_byAlias.contains(alias))
        return false;
    m_byAlias.insert(alias, typeName);
    m_entries.append({alias, typeName});
    return true;
}

QString BroadcastTypesDictionary::at(const QString& alias) const
{
    const auto found = m_byAlias.constFind(alias);
    if (found == m_byAlias.constEnd())
        throw MissingTypeError(alias);
    return *found;
}

} // namespace Corvane::Api::Broadcast
