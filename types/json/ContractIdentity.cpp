/*
 * Builds a contract's hint once and checks incoming hints against its name and namespace.
 */
#include "types/json/ContractIdentity.h"

namespace Corvane::Types::Json {

namespace {

constexpr std::string_view DataContractNamespace = "http://schemas.datacontract.org/2004/07/";

} // namespace

// m_hint is made from the two members declared before it, so their order in the class matters.
ContractIdentity::ContractIdentity(std::string_view name, std::string_view contractNamespace)
    : m_name(name), m_namespace(contractNamespace), m_hint(m_name + ":#" + m_namespace)
{
}

bool ContractIdentity::matchesHint(std::string_view hint) const
{
    // The first colon ends the name; the long form holds another in "http:".
    const size_t colon = hint.find(':');
    if (colon == std::string_view::npos || hint.substr(0, colon) != m_name)
        return false;
    std::string_view space = hint.substr(colon + 1);
    if (!space.empty() && space.front() == '#')
        return space.substr(1) == m_namespace;
    if (space.size() >= 2 && space.front() == '\\' && (space[1] == '#' || space[1] == '\\'))
        space.remove_prefix(1);
    // The lengths are compared first, so the last substr cannot start past the end and throw.
    return space.size() == DataContractNamespace.size() + m_namespace.size()
        && space.substr(0, DataContractNamespace.size()) == DataContractNamespace
        && space.substr(DataContractNamespace.size()) == m_namespace;
}

} // namespace Corvane::Types::Json
