#pragma once

#include "common/json/JsonObject.h"

#include <QHash>
#include <QString>

#include <optional>

namespace Corvane::Common {

// Edits and cuts of JSON answers on the order-keeping DOM. Results are compact JSON;
// a failure gives "" unless an operation says that its error reaches the caller.
class JsonHelper {
public:
    JsonHelper() = delete;

    // The "TYPES" object of the answer as member value -> member name; none when the
    // answer is no object or has no "TYPES" member. Throws JsonConversionError for a
    // "TYPES" member that is empty or not an object, a value that is an object or an
    // array, and a value that two members share.
    static std::optional<QHash<QString, QString>> GetDictionaryFromJson(const QString& jsonText);

    // The JSON text of the member jsonPart of the answer's top-level object, or "".
    static QString GetPartFromJson(const QString& jsonText, const QString& jsonPart);
    // A text with its quotes and escapes, an object or array as compact JSON, any
    // other value as its JSON literal; "" for a missing member.
    static QString GetNamedValueFromJson(const JsonObject& jsonObject, const QString& jsonPart);
    // The member's number (number when the member is missing) in the shortest form
    // that reads back the same, always with "." as the decimal point; "" when the
    // member is no number.
    static QString GetNamedNumberValueFromJson(const JsonObject& jsonObject, const QString& name, int number);

    // The answer's top-level object without the member jsonPart; "" when jsonPart does
    // not occur in the text at all or the text is no JSON object.
    static QString DeletePartFromJson(const QString& jsonText, const QString& jsonPart);

private:
    // Only a cheap look at the outer brackets; parsing decides the rest.
    static bool IsValidJson(const QString& jsonText);
};

} // namespace Corvane::Common
