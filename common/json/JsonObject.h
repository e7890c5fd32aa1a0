#pragma once

#include <rapidjson/document.h>

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace Corvane::Common {

// A JSON object in RapidJSON's DOM, its members in text order. The text is taken
// apart by the contract engine's reader, so the same size and depth limits hold and a
// lone surrogate escape survives a round trip. Numbers are held as 64-bit integers
// where they are whole and fit, whatever their literal ("1e3" and "1000.0" are 1000),
// otherwise as doubles; negative zero stays a double, written "-0". Written numbers
// read back to the same value and are written the same again.
class JsonObject {
public:
    // The object of text; none for malformed JSON, text beyond the reader's limits and
    // any value other than an object.
    static std::optional<JsonObject> tryParse(QStringView text);
    // The elements of a JSON array text, each as compact JSON; none when the text is
    // not an array (or not readable within the limits).
    static std::optional<QStringList> arrayElements(QStringView text);

    // The value of the member, the last one when a name repeats; null when missing.
    const rapidjson::Value* find(QStringView name) const;
    // Removes every member of that name; the others keep their order.
    void remove(QStringView name);

    // Compact JSON, strings escaped as the contract writer escapes them.
    QString stringify() const;
    static QString stringify(const rapidjson::Value& value);

private:
    explicit JsonObject(std::unique_ptr<rapidjson::Document> document);

    std::unique_ptr<rapidjson::Document> m_document;
};

} // namespace Corvane::Common
