/*
 * Reads one answer by index arithmetic over a flat token tape. The text is tokenised once and
 * accepted only when its top level is an object; the constructor then notes where each object in
 * "data" begins. The lookups walk the same tape: inside an object a key is followed by its value,
 * and whole values are jumped over to reach the next key.
 */
#include "api/broadcast/BroadcastAnswerText.h"

#include <charconv>

namespace Corvane::Api::Broadcast {

using Types::Json::Cursor;
using Types::Json::Error;
using Types::Json::ErrorCode;
using Types::Json::Token;

namespace {

bool nests(const Token& token)
{
    return token.type == Token::Type::StartObject || token.type == Token::Type::StartArray;
}

// The index after the value that starts at index.
size_t pastValue(const std::vector<Token>& tokens, size_t index)
{
    // The size of an opening token is the index of its closing token, so one step passes the whole
    // container. In {"a":{"b":1},"c":2} the inner object opens at 2 and closes at 5, which gives
    // 6, the index of "c".
    return nests(tokens[index]) ? size_t(tokens[index].size) + 1 : index + 1;
}

[[noreturn]] void failTypesTable(ErrorCode code, const QString& detail)
{
    throw Common::JsonConversionError(Error(code, -1, QStringLiteral("TYPES"), detail));
}

template <typename N> QString decimal(N number)
{
    // 32 characters are enough for a 64-bit integer (at most 20) and for the shortest form of a
    // double (at most 24). to_chars writes no terminating zero, hence the explicit length below.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

// A number literal as the order-keeping DOM writes it back: whole numbers exact, others
// in their shortest double form.
QString literalOfNumber(std::string_view literal)
{
    const char* const begin = literal.data();
    const char* const end = begin + literal.size();
    qint64 whole = 0;
    // The parse must use up the whole literal. "1.5" stops at the point and goes on to the double;
    // "1e3" stops at the e and comes out as "1000".
    if (const auto [at, ec] = std::from_chars(begin, end, whole); ec == std::errc() && at == end)
        return decimal(whole);
    quint64 large = 0;
    if (const auto [at, ec] = std::from_chars(begin, end, large); ec == std::errc() && at == end)
        return decimal(large);
    double real = 0;
    std::from_chars(begin, end, real);
    return decimal(real);
}

} // namespace

BroadcastAnswerText::BroadcastAnswerText(std::unique_ptr<Types::Json::TokenTape> tape) : m_tape(std::move(tape))
{
    const std::vector<Token>& tokens = m_tape->tokens();
    const std::optional<size_t> data = member("data");
    if (!data || tokens[*data].type != Token::Type::StartArray)
        return;
    Cursor in(*m_tape);
    // Walk a cursor to the array so each element keeps a cursor right before it.
    for (size_t i = 0; i < *data; ++i)
        in.next();
    // Consumes the array's opening token, so the cursor now stands before the first element.
    in.next();
    const size_t end = tokens[*data].size;
    m_elements.reserve(in.elementCount(tokens[*data]));
    for (size_t i = *data + 1; i < end;) {
        // The cursor is copied before it moves on, which leaves the copy in front of the "{".
        // Elements of other kinds are passed over without being kept.
        if (tokens[i].type == Token::Type::StartObject)
            m_elements.push_back(Element{in, i});
        in.skipValue(in.next());
        // Index and cursor must pass the same element in each round, or later elements would pair
        // a cursor with the wrong index.
        i = pastValue(tokens, i);
    }
}

std::unique_ptr<BroadcastAnswerText> BroadcastAnswerText::read(const QString& jsonText)
{
    if (jsonText.isEmpty())
        return nullptr;
    std::unique_ptr<Types::Json::TokenTape> tape;
    try {
        tape = std::make_unique<Types::Json::TokenTape>(QByteArrayView(jsonText.toUtf8()), Types::Json::ReadOptions{});
    } catch (const Types::Json::Failure&) {
        return nullptr;
    }
    // The member lookups take the first token as the opening of an object, so any other top level
    // is turned away here.
    if (tape->tokens().empty() || tape->tokens().front().type != Token::Type::StartObject)
        return nullptr;
    return std::unique_ptr<BroadcastAnswerText>(new BroadcastAnswerText(std::move(tape)));
}

std::optional<size_t> BroadcastAnswerText::member(std::string_view name) const
{
    const std::vector<Token>& tokens = m_tape->tokens();
    std::optional<size_t> found;
    const size_t end = tokens.front().size;
    for (size_t i = 1; i < end;) {
        // The search goes on after a match, so the last of several equal names wins.
        const bool match = tokens[i].text() == name;
        if (match)
            found = i + 1;
        i = pastValue(tokens, i + 1);
    }
    return found;
}

std::optional<BroadcastTypesDictionary> BroadcastAnswerText::typesDictionary() const
{
    const std::optional<size_t> types = member("TYPES");
    if (!types)
        return std::nullopt;
    const std::vector<Token>& tokens = m_tape->tokens();
    if (tokens[*types].type != Token::Type::StartObject)
        failTypesTable(ErrorCode::WrongKind, QStringLiteral("not an object"));
    const size_t end = tokens[*types].size;
    if (end == *types + 1)
        failTypesTable(ErrorCode::WrongKind, QStringLiteral("no members"));
    BroadcastTypesDictionary dictionary;
    // Stepping by two works because a value here is a single token: an object or array throws in
    // the switch before the next step.
    for (size_t i = *types + 1; i < end; i += 2) {
        const Token& value = tokens[i + 1];
        QString alias;
        switch (value.type) {
        case Token::Type::String: alias = Types::Json::decodeText(value.text()); break;
        case Token::Type::Number: alias = literalOfNumber(value.text()); break;
        case Token::Type::True: alias = QStringLiteral("true"); break;
        case Token::Type::False: alias = QStringLiteral("false"); break;
        case Token::Type::Null: alias = QStringLiteral("null"); break;
        default: failTypesTable(ErrorCode::WrongKind, QStringLiteral("a member value is an object or an array"));
        }
        // The table is turned round: the member's value becomes the alias and its key the type
        // name, so {"Station":3} is filed as "3" giving "Station".
        if (!dictionary.add(alias, Types::Json::decodeText(tokens[i].text())))
            failTypesTable(ErrorCode::DuplicateMember, QStringLiteral("two members have the value %1").arg(alias));
    }
    return dictionary;
}

QString BroadcastAnswerText::aliasOf(const Element& element) const
{
    const std::vector<Token>& tokens = m_tape->tokens();
    const Token* type = nullptr;
    const size_t end = tokens[element.first].size;
    for (size_t i = element.first + 1; i < end; i = pastValue(tokens, i + 1)) {
        if (tokens[i].text() == "TYPE")
            type = &tokens[i + 1];
    }
    if (!type)
        return QStringLiteral("-1");
    if (type->type != Token::Type::Number)
        return QStringLiteral("");
    // Going through a double makes 3 and 3.0 the same alias, "3".
    double number = 0;
    const std::string_view literal = type->text();
    std::from_chars(literal.data(), literal.data() + literal.size(), number);
    return decimal(number);
}

bool BroadcastAnswerText::hasSmallStyleMark(const Element& element) const
{
    static constexpr std::string_view Name = "customStyle";
    const std::vector<Token>& tokens = m_tape->tokens();
    const size_t end = tokens[element.first].size;
    // Steps token by token instead of jumping over values, so a mark nested at any depth in the
    // element is found. The key needs only to end with the name, while the value must match in
    // full.
    for (size_t i = element.first + 1; i + 1 < end; ++i) {
        const Token& key = tokens[i];
        if (key.type == Token::Type::Key && key.text().ends_with(Name) && tokens[i + 1].type == Token::Type::String
            && tokens[i + 1].text() == "small")
            return true;
    }
    return false;
}

} // namespace Corvane::Api::Broadcast
