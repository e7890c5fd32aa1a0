/*
 * Each operation works on a single JSON text or an already parsed JsonObject: it looks up or
 * removes a top-level member and returns the outcome as new text or, for "TYPES", as a reversed
 * lookup table. Functions given text parse it again on every call, after a bracket or substring
 * check that spares hopeless input the parser. No state is kept between calls.
 */
#include "common/json/JsonHelper.h"

#include "common/json/JsonConversionError.h"
#include "types/json/Cursor.h"

#include <charconv>

namespace Corvane::Common {

using Types::Json::Error;
using Types::Json::ErrorCode;

namespace {

const QString TypesMember = QStringLiteral("TYPES");

// The offset is -1 because the parsed tree no longer knows where in the text a value stood.
[[noreturn]] void failTypes(ErrorCode code, const QString& detail)
{
    throw JsonConversionError(Error(code, -1, TypesMember, detail));
}

// The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308, so
// the buffer always suffices. 0.5 gives "0.5", but 100000 gives "1e+05".
QString shortestNumber(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace

std::optional<QHash<QString, QString>> JsonHelper::GetDictionaryFromJson(const QString& jsonText)
{
    if (!IsValidJson(jsonText))
        return std::nullopt;
    const auto answer = JsonObject::tryParse(jsonText);
    if (!answer)
        return std::nullopt;
    const rapidjson::Value* types = answer->find(TypesMember);
    if (!types)
        return std::nullopt;
    if (!types->IsObject())
        failTypes(ErrorCode::WrongKind, QStringLiteral("not an object"));
    if (types->MemberCount() == 0)
        failTypes(ErrorCode::WrongKind, QStringLiteral("no members"));

    QHash<QString, QString> dictionary;
    const auto members = types->MemberBegin();
    for (rapidjson::SizeType i = 0; i < types->MemberCount(); ++i) {
        const rapidjson::Value& name = members[i].name;
        const rapidjson::Value& value = members[i].value;
        if (value.IsObject() || value.IsArray())
            failTypes(ErrorCode::WrongKind, QStringLiteral("a member value is an object or an array"));
        // A text's value without its quotes, any other value as its literal.
        const QString key = value.IsString() ? Types::Json::decodeText({value.GetString(), value.GetStringLength()})
                                             : JsonObject::stringify(value);
        // Keys are compared as text: the number 1 and the text "1" collide, and so do 1 and 1.0,
        // since the tree holds both as the integer 1.
        if (dictionary.contains(key))
            failTypes(ErrorCode::DuplicateMember, QStringLiteral("two members have the value %1").arg(key));
        dictionary.insert(key, Types::Json::decodeText({name.GetString(), name.GetStringLength()}));
    }
    return dictionary;
}

QString JsonHelper::GetPartFromJson(const QString& jsonText, const QString& jsonPart)
{
    if (!IsValidJson(jsonText))
        return QStringLiteral("");
    // An array passes the bracket check but ends here, as tryParse accepts objects only.
    const auto answer = JsonObject::tryParse(jsonText);
    if (!answer)
        return QStringLiteral("");
    return GetNamedValueFromJson(*answer, jsonPart);
}

QString JsonHelper::GetNamedValueFromJson(const JsonObject& jsonObject, const QString& jsonPart)
{
    const rapidjson::Value* value = jsonObject.find(jsonPart);
    return value ? JsonObject::stringify(*value) : QStringLiteral("");
}

QString JsonHelper::GetNamedNumberValueFromJson(const JsonObject& jsonObject, const QString& name, int number)
{
    const rapidjson::Value* value = jsonObject.find(name);
    if (!value)
        return shortestNumber(double(number));
    if (!value->IsNumber())
        return QStringLiteral("");
    return shortestNumber(value->GetDouble());
}

QString JsonHelper::DeletePartFromJson(const QString& jsonText, const QString& jsonPart)
{
    // The search covers values too: with {"a": "b"} and the name b it succeeds, remove finds no
    // such member, and the result is {"a":"b"}.
    if (!jsonText.contains(jsonPart))
        return QStringLiteral("");
    auto answer = JsonObject::tryParse(jsonText);
    if (!answer)
        return QStringLiteral("");
    answer->remove(jsonPart);
    return answer->stringify();
}

bool JsonHelper::IsValidJson(const QString& jsonText)
{
    const QString trimmed = jsonText.trimmed();
    if (trimmed.isEmpty())
        return false;
    return (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) || (trimmed.startsWith(u'[') && trimmed.endsWith(u']'));
}

} // namespace Corvane::Common
