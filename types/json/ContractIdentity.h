#pragma once

#include <string>
#include <string_view>

namespace Corvane::Types::Json {

// A contract's name and dotted namespace: what a type hint "Name:#Namespace" names.
class ContractIdentity {
public:
    ContractIdentity(std::string_view name, std::string_view contractNamespace);

    std::string_view name() const { return m_name; }
    std::string_view contractNamespace() const { return m_namespace; }
    // The hint the writer puts first into a record held where a base is declared.
    std::string_view hint() const { return m_hint; }

    // A hint names this contract when its name matches and its namespace is the short
    // form ("#" + dotted namespace) or the long form (the data-contract base namespace
    // + dotted namespace); "\#" and "\\" at the start stand for a literal "#" or "\".
    bool matchesHint(std::string_view hint) const;

private:
    std::string m_name;
    std::string m_namespace;
    std::string m_hint;
};

} // namespace Corvane::Types::Json
