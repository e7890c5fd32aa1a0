#include "common/json/JsonObject.h"

#include "types/json/Cursor.h"
#include "types/json/TokenTape.h"
#include "types/json/Writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace Corvane::Common {

using rapidjson::Document;
using rapidjson::SizeType;
using rapidjson::Value;
using Types::Json::Token;

namespace {

// A whole number that fits is held as an integer, whatever its literal looks like ("1e3",
// "12.0"); an integer literal stays exact beyond a double's precision. Negative zero stays
// a double: as an integer it would lose its sign and read back differently. A number
// beyond the range of a double is refused.
bool setNumber(Value& value, std::string_view literal)
{
    const char* const begin = literal.data();
    const char* const end = begin + literal.size();
    const bool negative = literal.starts_with('-');
    qint64 whole = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, whole); ec == std::errc() && at == end) {
        if (whole == 0 && negative)
            value.SetDouble(-0.0);
        else
            value.SetInt64(whole);
        return true;
    }
    quint64 large = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, large); ec == std::errc() && at == end) {
        value.SetUint64(large);
        return true;
    }
    double real = 0;
    const auto [at, ec] = std::from_chars(begin, end, real);
    if (ec != std::errc() || at != end)
        return false;
    // 2^63 and 2^64: the first doubles beyond each integer range.
    constexpr double Int64End = 9223372036854775808.0;
    constexpr double Uint64End = 18446744073709551616.0;
    if (real != std::trunc(real) || (real == 0 && std::signbit(real)))
        value.SetDouble(real);
    else if (real >= -Int64End && real < Int64End)
        value.SetInt64(qint64(real));
    else if (real >= 0 && real < Uint64End)
        value.SetUint64(quint64(real));
    else
        value.SetDouble(real);
    return true;
}

// The tape's tokens as a DOM, built with an explicit stack of the open containers
// (not the document's own SAX stack). The tape is well formed and within the depth
// limit. A value's place stays put while it is open: its parent only grows after it
// is closed.
bool build(Document& document, const std::vector<Token>& tokens)
{
    auto& allocator = document.GetAllocator();
    std::vector<Value*> open;
    Value key;
    for (const Token& token : tokens) {
        Value value;
        switch (token.type) {
        case Token::Type::StartObject: value.SetObject(); break;
        case Token::Type::StartArray: value.SetArray(); break;
        case Token::Type::EndObject:
        case Token::Type::EndArray: open.pop_back(); continue;
        case Token::Type::Key: key.SetString(token.data, token.size, allocator); continue;
        case Token::Type::String: value.SetString(token.data, token.size, allocator); break;
        case Token::Type::Number:
            if (!setNumber(value, token.text()))
                return false;
            break;
        case Token::Type::True: value.SetBool(true); break;
        case Token::Type::False: value.SetBool(false); break;
        case Token::Type::Null: break;
        }
        Value* placed = nullptr;
        if (open.empty()) {
            placed = &static_cast<Value&>(document);
            placed->Swap(value);
        } else if (Value& parent = *open.back(); parent.IsArray()) {
            parent.PushBack(value, allocator);
            placed = &parent[parent.Size() - 1];
        } else {
            parent.AddMember(key, value, allocator);
            placed = &parent.MemberBegin()[parent.MemberCount() - 1].value;
        }
        if (token.type == Token::Type::StartObject || token.type == Token::Type::StartArray)
            open.push_back(placed);
    }
    return true;
}

bool isNamed(const Value& key, const QByteArray& name)
{
    return key.GetStringLength() == SizeType(name.size())
        && std::memcmp(key.GetString(), name.constData(), size_t(name.size())) == 0;
}

void appendText(QByteArray& out, const Value& text)
{
    // The engine's writer escapes exactly as the contracts do ("\/", U+2028, lone
    // surrogates and so on); on its own buffer it adds no separator.
    QByteArray quoted;
    Types::Json::Writer(quoted).text(Types::Json::decodeText({text.GetString(), text.GetStringLength()}));
    out.append(quoted);
}

template <typename N> void appendNumber(QByteArray& out, N number)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out.append(buffer, end - buffer);
}

void appendScalar(QByteArray& out, const Value& value)
{
    if (value.IsString())
        appendText(out, value);
    else if (value.IsInt64())
        appendNumber(out, value.GetInt64());
    else if (value.IsUint64())
        appendNumber(out, value.GetUint64());
    else if (value.IsDouble())
        appendNumber(out, value.GetDouble());
    else if (value.IsBool())
        out.append(value.GetBool() ? "true" : "false");
    else
        out.append("null");
}

// Iterative, so that stringifying never recurses as deep as the value nests.
QByteArray compactJson(const Value& root)
{
    struct Open {
        const Value* container;
        SizeType next;
    };
    std::vector<Open> open;
    QByteArray out;
    const Value* value = &root;
    while (true) {
        if (value) {
            if (value->IsObject()) {
                out.append('{');
                open.push_back({value, 0});
            } else if (value->IsArray()) {
                out.append('[');
                open.push_back({value, 0});
            } else {
                appendScalar(out, *value);
            }
            value = nullptr;
        }
        if (open.empty())
            return out;
        Open& top = open.back();
        const Value& container = *top.container;
        if (container.IsObject()) {
            if (top.next == container.MemberCount()) {
                out.append('}');
                open.pop_back();
                continue;
            }
            const auto& member = container.MemberBegin()[top.next];
            if (top.next++ > 0)
                out.append(',');
            appendText(out, member.name);
            out.append(':');
            value = &member.value;
        } else {
            if (top.next == container.Size()) {
                out.append(']');
                open.pop_back();
                continue;
            }
            if (top.next > 0)
                out.append(',');
            value = &container[top.next++];
        }
    }
}

} // namespace

JsonObject::JsonObject(std::unique_ptr<Document> document) : m_document(std::move(document)) {}

std::optional<JsonObject> JsonObject::tryParse(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    auto document = std::make_unique<Document>();
    try {
        const QByteArray utf8 = text.toUtf8();
        const Types::Json::TokenTape tape(utf8, Types::Json::ReadOptions{});
        if (tape.tokens().front().type != Token::Type::StartObject)
            return std::nullopt;
        if (!build(*document, tape.tokens()))
            return std::nullopt;
    } catch (const Types::Json::Failure&) {
        return std::nullopt;
    }
    return JsonObject(std::move(document));
}

std::optional<QStringList> JsonObject::arrayElements(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    Document document;
    try {
        const QByteArray utf8 = text.toUtf8();
        const Types::Json::TokenTape tape(utf8, Types::Json::ReadOptions{});
        if (tape.tokens().front().type != Token::Type::StartArray || !build(document, tape.tokens()))
            return std::nullopt;
    } catch (const Types::Json::Failure&) {
        return std::nullopt;
    }
    QStringList elements;
    elements.reserve(document.Size());
    for (SizeType i = 0; i < document.Size(); ++i)
        elements.append(QString::fromUtf8(compactJson(document[i])));
    return elements;
}

const Value* JsonObject::find(QStringView name) const
{
    const QByteArray utf8 = name.toUtf8();
    const Value* found = nullptr;
    const auto members = m_document->MemberBegin();
    for (SizeType i = 0; i < m_document->MemberCount(); ++i) {
        if (isNamed(members[i].name, utf8))
            found = &members[i].value;
    }
    return found;
}

void JsonObject::remove(QStringView name)
{
    const QByteArray utf8 = name.toUtf8();
    // Erasing keeps the order of the rest (RemoveMember would move the last member up).
    for (SizeType i = 0; i < m_document->MemberCount();) {
        if (isNamed(m_document->MemberBegin()[i].name, utf8))
            m_document->EraseMember(m_document->MemberBegin() + i);
        else
            ++i;
    }
}

QString JsonObject::stringify() const { return stringify(*m_document); }

QString JsonObject::stringify(const Value& value) { return QString::fromUtf8(compactJson(value)); }

} // namespace Corvane::Common
