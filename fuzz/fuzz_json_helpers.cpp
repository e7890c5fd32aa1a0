// Feeds arbitrary text to the JSON helpers. Nothing may crash or throw what the headers do
// not name, every text they write must read back, and writing what was read must settle
// after one round.
#include "common/json/JsonConversionError.h"
#include "common/json/JsonHelper.h"
#include "common/json/JsonObject.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Corvane::Common::JsonConversionError;
using Corvane::Common::JsonHelper;
using Corvane::Common::JsonObject;

void check(bool promise)
{
    if (!promise)
        std::abort();
}

// The object's text is a fixed point of reading and writing.
void objectSettles(const QString& text)
{
    const auto object = JsonObject::tryParse(text);
    if (!object)
        return;
    const QString written = object->stringify();
    const auto again = JsonObject::tryParse(written);
    check(again.has_value());
    check(again->stringify() == written);
}

// Each element is compact JSON that the array of them gives back unchanged.
void arraySettles(const QString& text)
{
    const auto elements = JsonObject::arrayElements(text);
    if (!elements)
        return;
    const auto again = JsonObject::arrayElements(u'[' + elements->join(u',') + u']');
    check(again.has_value());
    check(*again == *elements);
}

// A member's text is a JSON value that a member of another object gives back unchanged.
void partReadsBack(const QString& text, const QString& name)
{
    const QString part = JsonHelper::GetPartFromJson(text, name);
    check(!part.isNull());
    if (part.isEmpty())
        return;
    check(JsonHelper::GetPartFromJson(QStringLiteral("{\"x\":") + part + u'}', QStringLiteral("x")) == part);
}

// Without the member, the object no longer has it and reads back as written.
void deletionSettles(const QString& text, const QString& name)
{
    const QString rest = JsonHelper::DeletePartFromJson(text, name);
    check(!rest.isNull());
    if (rest.isEmpty())
        return;
    const auto object = JsonObject::tryParse(rest);
    check(object.has_value());
    check(object->stringify() == rest);
    check(object->find(name) == nullptr);
}

// The number's text reads as a number, with "." as the decimal point whatever the locale.
void numberIsText(const QString& text, const QString& name)
{
    const auto object = JsonObject::tryParse(text);
    if (!object)
        return;
    const QString number = JsonHelper::GetNamedNumberValueFromJson(*object, name, 7);
    check(!number.isNull());
    if (number.isEmpty())
        return;
    const std::string latin = number.toStdString();
    double value = 0;
    const auto [at, ec] = std::from_chars(latin.data(), latin.data() + latin.size(), value);
    check(ec == std::errc() && at == latin.data() + latin.size());
}

// Only the conversion error that the header names may leave the dictionary.
void dictionaryFailsOnlyAsNamed(const QString& text)
{
    try {
        const auto dictionary = JsonHelper::GetDictionaryFromJson(text);
        if (dictionary)
            check(!dictionary->isEmpty());
    } catch (const JsonConversionError&) {
    }
}

const QString Names[] = {QStringLiteral("data"), QStringLiteral("TYPES"), QStringLiteral("a"), QString()};
constexpr size_t NameCount = sizeof(Names) / sizeof(Names[0]);

} // namespace

// The first byte picks the member name (modulo the count: seeds start with 'd' for "data",
// 'a' for "TYPES", 'b' for "a", 'c' for the empty name); the rest is the JSON text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString& name = Names[data[0] % NameCount];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    objectSettles(text);
    arraySettles(text);
    partReadsBack(text, name);
    deletionSettles(text, name);
    numberIsText(text, name);
    dictionaryFailsOnlyAsNamed(text);
    return 0;
}
