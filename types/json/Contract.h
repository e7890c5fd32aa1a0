#pragma once

// How a record travels as JSON: one member table per record drives reading, writing
// and the wire order.
//
//   // Header: plain properties are public fields; notifying ones are getter + setter.
//   class SessionDataModel : public Requests::ErrorResponseModel {
//   public:
//       static const Json::Contract<SessionDataModel>& contract();
//       bool isSessionReal = true;
//       std::shared_ptr<FacebookData> facebook = std::make_shared<FacebookData>();
//   };
//
//   // Source: the table, built once on first use.
//   const Json::Contract<SessionDataModel>& SessionDataModel::contract()
//   {
//       using T = SessionDataModel;
//       using C = Json::Contract<T>;
//       static const C contract = C("SessionDataModel", "Corvane.Types.Session")
//           .extends<Requests::ErrorResponseModel>()        // the base's members come first
//           .members({
//               C::nested<FacebookData>("facebook", &T::facebook),
//               C::boolean("isSessionReal", &T::isSessionReal),
//               // a notifying twin: C::text("Title", &T::Title, &T::setTitle)
//           });
//       return contract;
//   }
//
// - Kinds: text, int32, int64, boolean, enumeration (any enum; its underlying range is
//   checked), date (QDateTime), nested<R>, list<R> (std::optional<QList<std::shared_ptr<R>>>:
//   nullopt is null, distinct from []), textList (std::optional<QStringList>). Each takes a
//   field pointer or a getter and a setter; a notifying setter runs while reading.
// - Order inside .members() does not matter: each level is sorted by name (ordinal).
// - A mirrored pair ("IsFavorite" over the field isFavorite) is two members over one
//   value: both are written, and reading keeps the later one in the text.
// - A base lists the records derived from it with .kinds<A, B>() in its source file; only
//   those may stand where the base is declared (written with a "__type" hint) and only
//   their hints are read. Such a base needs a virtual destructor.
// - Entry points (types/json/Serializer.h): serialize, serializeList, serializeToString,
//   deserialize<T>, deserializeList<T>; failures come back as a typed Error.

#include "types/json/ContractIdentity.h"
#include "types/json/Member.h"

#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Corvane::Types::Json {

template <typename T> class Contract : public ContractIdentity {
public:
    static constexpr size_t MaxMembers = 256;
    using MemberPtr = std::shared_ptr<const Member<T>>;

    // A record derived from T that may stand where T is declared.
    struct KnownKind {
        // Writes the record if it is of this kind (or of a kind of it); false otherwise.
        bool (*write)(Writer& out, const T& record);
        // Reads the record's members if the hint names this kind (or a kind of it).
        std::shared_ptr<T> (*read)(std::string_view hint, Cursor& in);
    };

    Contract(std::string_view name, std::string_view contractNamespace) : ContractIdentity(name, contractNamespace) {}

    template <typename B> Contract&& extends() &&
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        std::vector<MemberPtr> inherited;
        for (const auto& member : B::contract().members())
            inherited.push_back(std::make_shared<InheritedMember<T, B>>(*member));
        m_members.insert(m_members.begin(), inherited.begin(), inherited.end());
        indexNames();
        return std::move(*this);
    }

    template <typename... Derived> Contract&& kinds() &&
    {
        static_assert(std::is_polymorphic_v<T>, "a record with known kinds needs a virtual destructor");
        (m_kinds.push_back(kindOf<Derived>()), ...);
        return std::move(*this);
    }

    Contract&& members(std::initializer_list<MemberPtr> own) &&
    {
        std::vector<MemberPtr> level(own);
        std::sort(level.begin(), level.end(),
                  [](const MemberPtr& a, const MemberPtr& b) { return a->name() < b->name(); });
        m_members.insert(m_members.end(), level.begin(), level.end());
        if (m_members.size() > MaxMembers)
            qFatal("JSON contract %s has more than %zu members", name().data(), MaxMembers);
        indexNames();
        return std::move(*this);
    }

    const std::vector<MemberPtr>& members() const { return m_members; }
    const std::vector<KnownKind>& knownKinds() const { return m_kinds; }

    // The member of that name, looked for from `from` on and wrapping around once, so
    // text in wire order finds each member at the first comparison; -1 for none.
    int find(std::string_view memberName, size_t from) const
    {
        const NameKey probe(memberName);
        const size_t count = m_keys.size();
        for (size_t i = from; i < count; ++i) {
            if (m_keys[i].matches(probe))
                return int(i);
        }
        for (size_t i = 0; i < from && i < count; ++i) {
            if (m_keys[i].matches(probe))
                return int(i);
        }
        return -1;
    }

    // Member helpers: (name, field pointer) or (name, getter, setter).
    template <typename F> static MemberPtr text(std::string_view n, F field)
    {
        return fromField<Kinds::Text>(n, field);
    }
    template <typename G, typename S> static MemberPtr text(std::string_view n, G get, S set)
    {
        return make<Kinds::Text>(n, get, set);
    }

    template <typename F> static MemberPtr int32(std::string_view n, F field)
    {
        return fromField<Kinds::Integer<qint32>>(n, field);
    }
    template <typename G, typename S> static MemberPtr int32(std::string_view n, G get, S set)
    {
        return make<Kinds::Integer<qint32>>(n, get, set);
    }

    template <typename F> static MemberPtr int64(std::string_view n, F field)
    {
        return fromField<Kinds::Integer<qint64>>(n, field);
    }
    template <typename G, typename S> static MemberPtr int64(std::string_view n, G get, S set)
    {
        return make<Kinds::Integer<qint64>>(n, get, set);
    }

    template <typename F> static MemberPtr boolean(std::string_view n, F field)
    {
        return fromField<Kinds::Boolean>(n, field);
    }
    template <typename G, typename S> static MemberPtr boolean(std::string_view n, G get, S set)
    {
        return make<Kinds::Boolean>(n, get, set);
    }

    template <typename F> static MemberPtr date(std::string_view n, F field)
    {
        return fromField<Kinds::Date>(n, field);
    }
    template <typename G, typename S> static MemberPtr date(std::string_view n, G get, S set)
    {
        return make<Kinds::Date>(n, get, set);
    }

    template <typename F> static MemberPtr enumeration(std::string_view n, F field)
    {
        return fromField<Kinds::Enumeration<FieldValue<F>>>(n, field);
    }
    template <typename G, typename S> static MemberPtr enumeration(std::string_view n, G get, S set)
    {
        return make<Kinds::Enumeration<std::remove_cvref_t<std::invoke_result_t<G, const T&>>>>(n, get, set);
    }

    template <typename R, typename F> static MemberPtr nested(std::string_view n, F field)
    {
        return fromField<Kinds::Record<R>>(n, field);
    }
    template <typename R, typename G, typename S> static MemberPtr nested(std::string_view n, G get, S set)
    {
        return make<Kinds::Record<R>>(n, get, set);
    }

    template <typename R, typename F> static MemberPtr list(std::string_view n, F field)
    {
        return fromField<Kinds::RecordList<R>>(n, field);
    }
    template <typename R, typename G, typename S> static MemberPtr list(std::string_view n, G get, S set)
    {
        return make<Kinds::RecordList<R>>(n, get, set);
    }

    template <typename F> static MemberPtr textList(std::string_view n, F field)
    {
        return fromField<Kinds::TextList>(n, field);
    }
    template <typename G, typename S> static MemberPtr textList(std::string_view n, G get, S set)
    {
        return make<Kinds::TextList>(n, get, set);
    }

private:
    // A member name with its length and first eight bytes at hand: most names differ in
    // length or there, and an equal name is confirmed a word at a time.
    struct NameKey {
        explicit NameKey(std::string_view name)
            : data(name.data()), size(name.size()), head(word(name.data(), std::min<size_t>(name.size(), 8)))
        {
        }

        bool matches(const NameKey& other) const
        {
            if (size != other.size || head != other.head)
                return false;
            if (size <= 8)
                return true;
            size_t i = 8;
            for (; i + 8 <= size; i += 8) {
                if (word(data + i, 8) != word(other.data + i, 8))
                    return false;
            }
            return i == size || word(data + size - 8, 8) == word(other.data + size - 8, 8);
        }

        // Byte k of the n (at most 8) bytes at p in bits 8k to 8k + 7.
        static quint64 word(const char* p, size_t n)
        {
            if (n == 8)
                return qFromLittleEndian<quint64>(p);
            if (n >= 4) {
                // Two loads that overlap in the middle: the bytes they share are the same.
                const quint64 low = qFromLittleEndian<quint32>(p);
                const quint64 high = qFromLittleEndian<quint32>(p + n - 4);
                return low | (high << (8 * (n - 4)));
            }
            quint64 value = 0;
            for (size_t k = 0; k < n; ++k)
                value |= quint64(quint8(p[k])) << (8 * k);
            return value;
        }

        const char* data;
        size_t size;
        quint64 head;
    };

    void indexNames()
    {
        m_keys.clear();
        m_keys.reserve(m_members.size());
        for (const auto& member : m_members)
            m_keys.emplace_back(member->name());
    }

    template <typename F> using FieldValue = std::remove_cvref_t<std::invoke_result_t<F, const T&>>;

    template <typename F> struct FieldSetter {
        F field;
        template <typename V> void operator()(T& record, V&& value) const { record.*field = std::forward<V>(value); }
    };

    template <typename Kind, typename G, typename S> static MemberPtr make(std::string_view n, G get, S set)
    {
        return std::make_shared<KindMember<T, Kind, G, S>>(n, get, set);
    }

    template <typename Kind, typename F> static MemberPtr fromField(std::string_view n, F field)
    {
        static_assert(std::is_member_object_pointer_v<F>, "pass a field pointer, or a getter and a setter");
        return make<Kind>(n, field, FieldSetter<F>{field});
    }

    template <typename D> static KnownKind kindOf();

    std::vector<MemberPtr> m_members;
    // Parallel to m_members; each key points into its member's name.
    std::vector<NameKey> m_keys;
    std::vector<KnownKind> m_kinds;
};

namespace Detail {

inline constexpr std::string_view TypeHintName = "__type";

template <typename T> void readMembers(const Contract<T>& contract, T& record, Cursor& in, const Token* token)
{
    const auto& members = contract.members();
    std::bitset<Contract<T>::MaxMembers> seen;
    size_t expected = 0;
    for (; token->type == Token::Type::Key; token = &in.next()) {
        const int index = contract.find(token->text(), expected);
        if (index < 0) {
            in.skipValue(in.next());
            continue;
        }
        const Member<T>& member = *members[size_t(index)];
        in.setMember(member.name());
        if (seen[size_t(index)])
            in.fail(ErrorCode::DuplicateMember, *token);
        seen[size_t(index)] = true;
        member.read(record, in);
        expected = size_t(index) + 1;
    }
}

// The record of the contract the hint names, T's own or one of its known kinds; null
// when it names none of them.
template <typename T> std::shared_ptr<T> readHinted(std::string_view hint, Cursor& in)
{
    const Contract<T>& contract = T::contract();
    if (contract.matchesHint(hint)) {
        auto record = std::make_shared<T>();
        readMembers(contract, *record, in, &in.next());
        return record;
    }
    for (const auto& kind : contract.knownKinds()) {
        if (auto record = kind.read(hint, in))
            return record;
    }
    return nullptr;
}

template <typename T> void writeRecordAs(Writer& out, const T& record, bool hinted)
{
    const Contract<T>& contract = T::contract();
    if (typeid(record) != typeid(T)) {
        for (const auto& kind : contract.knownKinds()) {
            if (kind.write(out, record))
                return;
        }
        out.fail(ErrorCode::UnknownKind,
                 QStringLiteral("a record held as %1 is no known kind of it").arg(QLatin1StringView(contract.name())));
    }
    out.beginObject();
    if (hinted) {
        out.key("\"__type\":");
        out.asciiText(contract.hint());
    }
    for (const auto& member : contract.members()) {
        out.setMember(member->name());
        out.key(member->quotedKey());
        member->write(record, out);
    }
    out.endObject();
}

} // namespace Detail

template <typename T> template <typename D> typename Contract<T>::KnownKind Contract<T>::kindOf()
{
    static_assert(std::is_base_of_v<T, D> && !std::is_same_v<T, D>);
    return KnownKind{
        [](Writer& out, const T& record) {
            const auto* derived = dynamic_cast<const D*>(&record);
            if (!derived)
                return false;
            Detail::writeRecordAs<D>(out, *derived, true);
            return true;
        },
        [](std::string_view hint, Cursor& in) -> std::shared_ptr<T> { return Detail::readHinted<D>(hint, in); },
    };
}

template <typename R> std::shared_ptr<R> readRecord(Cursor& in)
{
    const Contract<R>& contract = R::contract();
    const Token& first = in.next();
    if (first.type == Token::Type::Key && first.text() == Detail::TypeHintName) {
        const Token& value = in.next();
        if (value.type == Token::Type::String) {
            auto record = Detail::readHinted<R>(value.text(), in);
            if (!record) {
                in.setMember(Detail::TypeHintName);
                in.fail(ErrorCode::UnknownTypeHint, value, in.text(value));
            }
            return record;
        }
        // Only a text is a hint; anything else is an unknown member.
        in.skipValue(value);
        auto record = std::make_shared<R>();
        Detail::readMembers(contract, *record, in, &in.next());
        return record;
    }
    auto record = std::make_shared<R>();
    Detail::readMembers(contract, *record, in, &first);
    return record;
}

template <typename R> void writeRecord(Writer& out, const R& record) { Detail::writeRecordAs<R>(out, record, false); }

} // namespace Corvane::Types::Json
