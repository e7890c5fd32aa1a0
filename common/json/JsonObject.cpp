#include "common/json/JsonObject.h"

#include "types/json/Cursor.h"
#include "types/json/TokenTape.h"
#include "types/json/Writer.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace Corvane::Common {

using rapidjson::Document;
using rapidjson::SizeType;
using rapidjson::Value;
using Types::Json::Token;

namespace {

// Whole numbers that fit stay exact; anything else becomes a double. A number beyond
// the range of a double is refused.
bool putNumber(Document& document, std::string_view literal)
{
    const char* const begin = literal.data();
    const char* const end = begin + literal.size();
    qint64 whole = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, whole); ec == std::errc() && at == end)
        return document.Int64(whole);
    quint64 large = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, large); ec == std::errc() && at == end)
        return document.Uint64(large);
    double real = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, real); ec == std::errc() && at == end)
        return document.Double(real);
    return false;
}

// Feeds the tokens of a tape to the document's SAX side, counting members and
// elements for the closing events. The tape is well formed and within the depth limit.
class TapeReplay {
public:
    explicit TapeReplay(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    bool operator()(Document& document) const
    {
        struct Open {
            bool array;
            SizeType count;
        };
        std::vector<Open> open;
        for (const Token& token : m_tokens) {
            const bool closing = token.type == Token::Type::EndObject || token.type == Token::Type::EndArray;
            if (!open.empty() && (token.type == Token::Type::Key || (open.back().array && !closing)))
                ++open.back().count;
            bool ok = true;
            switch (token.type) {
            case Token::Type::StartObject:
                ok = document.StartObject();
                open.push_back({false, 0});
                break;
            case Token::Type::StartArray:
                ok = document.StartArray();
                open.push_back({true, 0});
                break;
            case Token::Type::EndObject:
                ok = document.EndObject(open.back().count);
                open.pop_back();
                break;
            case Token::Type::EndArray:
                ok = document.EndArray(open.back().count);
                open.pop_back();
                break;
            case Token::Type::Key: ok = document.Key(token.data, token.size, true); break;
            case Token::Type::String: ok = document.String(token.data, token.size, true); break;
            case Token::Type::Number: ok = putNumber(document, token.text()); break;
            case Token::Type::True: ok = document.Bool(true); break;
            case Token::Type::False: ok = document.Bool(false); break;
            case Token::Type::Null: ok = document.Null(); break;
            }
            if (!ok)
                return false;
        }
        return true;
    }

private:
    const std::vector<Token>& m_tokens;
};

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

template <typename N>
void appendNumber(QByteArray& out, N number)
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

JsonObject::JsonObject(std::unique_ptr<Document> document) : m_document(std::move(document))
{
}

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
        TapeReplay replay(tape.tokens());
        document->Populate(replay);
    } catch (const Types::Json::Failure&) {
        return std::nullopt;
    }
    if (!document->IsObject())
        return std::nullopt;
    return JsonObject(std::move(document));
}

const Value* JsonObject::find(QStringView name) const
{
    const QByteArray utf8 = name.toUtf8();
    const Value* found = nullptr;
    for (auto it = m_document->MemberBegin(); it != m_document->MemberEnd(); ++it) {
        if (isNamed(it->name, utf8))
            found = &it->value;
    }
    return found;
}

void JsonObject::remove(QStringView name)
{
    const QByteArray utf8 = name.toUtf8();
    for (auto it = m_document->MemberBegin(); it != m_document->MemberEnd();) {
        if (isNamed(it->name, utf8))
            it = m_document->EraseMember(it);
        else
            ++it;
    }
}

QString JsonObject::stringify() const
{
    return stringify(*m_document);
}

QString JsonObject::stringify(const Value& value)
{
    return QString::fromUtf8(compactJson(value));
}

} // namespace Corvane::Common
