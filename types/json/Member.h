#pragma once

#include "types/json/ValueKinds.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvane::Types::Json {

// One member of a record's contract: its JSON name and how its value is read into and
// written from a record of type T.
template <typename T> class Member {
public:
    explicit Member(std::string_view name) : m_name(name), m_quotedKey('"' + m_name + "\":") {}
    virtual ~Member() = default;

    std::string_view name() const { return m_name; }
    std::string_view quotedKey() const { return m_quotedKey; }

    virtual void write(const T& record, Writer& out) const = 0;
    virtual void read(T& record, Cursor& in) const = 0;

private:
    std::string m_name;
    std::string m_quotedKey;
};

// A member whose value travels as Kind, reached through a getter and a setter (member
// functions, or a field pointer wrapped by the contract's helpers).
template <typename T, typename Kind, typename Get, typename Set> class KindMember final : public Member<T> {
public:
    KindMember(std::string_view name, Get get, Set set) : Member<T>(name), m_get(get), m_set(set) {}

    void write(const T& record, Writer& out) const override { Kind::write(out, std::invoke(m_get, record)); }
    void read(T& record, Cursor& in) const override { std::invoke(m_set, record, Kind::read(in)); }

private:
    Get m_get;
    Set m_set;
};

// A member of a base record's contract, as a member of a derived record's contract.
template <typename D, typename B> class InheritedMember final : public Member<D> {
public:
    explicit InheritedMember(const Member<B>& base) : Member<D>(base.name()), m_base(base) {}

    void write(const D& record, Writer& out) const override { m_base.write(record, out); }
    void read(D& record, Cursor& in) const override { m_base.read(record, in); }

private:
    const Member<B>& m_base;
};

} // namespace Corvane::Types::Json
