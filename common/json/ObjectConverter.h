#pragma once

#include "common/json/JsonConversionError.h"
#include "types/json/Serializer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <string_view>

namespace Corvane::Common {

// Records to JSON text and back through the contract engine. Reads and writes that
// fail are logged (kind, offset and member, never the text) and give the fallback;
// only DeserializeList hands errors in an array on to its caller.
class ObjectConverter {
public:
    ObjectConverter() = delete;

    // The JSON text of data, written as its declared type T; "" for a null record and
    // when writing fails. "" is no JSON: a caller that keeps the text in a file writes
    // nothing when it gets "" and leaves the stored file as it is (no text, no write).
    template <typename T> static QString Serialize(const std::shared_ptr<T>& data)
    {
        if (!data)
            return QStringLiteral("");
        return fromWritten(Types::Json::serialize<T>(data), T::contract().name());
    }

    // A list as one JSON array; "" when writing fails, under the same rule as above.
    template <typename T> static QString Serialize(const QList<std::shared_ptr<T>>& data)
    {
        return fromWritten(Types::Json::serializeList<T>(data), T::contract().name());
    }

    // The record read from json; null for a null or empty text, for the JSON literal
    // null and when the reader rejects the text.
    template <typename T> static std::shared_ptr<T> Deserialize(const QString& json)
    {
        if (json.isEmpty())
            return nullptr;
        auto read = Types::Json::deserialize<T>(QByteArrayView(json.toUtf8()));
        if (!read) {
            logFailure("read", T::contract().name(), read.error());
            return nullptr;
        }
        return std::move(read).value();
    }

    // The records of a JSON array, in array order. A text that is not a JSON array
    // gives an empty list; an element that is not an object, or that the reader
    // rejects, throws JsonConversionError.
    template <typename T> static QList<std::shared_ptr<T>> DeserializeList(const QString& jsonText)
    {
        if (jsonText.isEmpty())
            return {};
        const QByteArray utf8 = jsonText.toUtf8();
        auto read = Types::Json::deserializeList<T>(QByteArrayView(utf8));
        if (!read) {
            if (isArrayFailure(read.error(), utf8))
                throw JsonConversionError(read.error());
            if (isUnreadable(read.error()))
                logFailure("list read", T::contract().name(), read.error());
            return {};
        }
        auto list = std::move(read).value();
        if (!list)
            return {};
        throwOnNullElement(*list);
        return std::move(*list);
    }

private:
    template <typename T> static void throwOnNullElement(const QList<std::shared_ptr<T>>& list)
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list[i])
                throwNullElement(i);
        }
    }

    static QString fromWritten(const Types::Json::Result<QByteArray>& written, std::string_view contract);
    static void logFailure(const char* operation, std::string_view contract, const Types::Json::Error& error);
    // The text could not be parsed at all (malformed, too large, too deep).
    static bool isUnreadable(const Types::Json::Error& error);
    // The text is a well-formed array and the error lies in one of its elements.
    static bool isArrayFailure(const Types::Json::Error& error, const QByteArray& utf8);
    [[noreturn]] static void throwNullElement(qsizetype index);
};

} // namespace Corvane::Common
