#include "common/skins/Skin.h"

#include <rapidjson/document.h>

#include <stdexcept>

namespace Corvane::Common::Skins {

namespace {

using Value = rapidjson::Value;

// Numbers are parsed as their raw text, so a number given for a text member keeps its literal.
constexpr unsigned kParseFlags = rapidjson::kParseNumbersAsStringsFlag;

QString readText(const Value& value)
{
    if (value.IsNull())
        return QString();
    if (value.IsString())
        return QString::fromUtf8(value.GetString(), value.GetStringLength());
    if (value.IsBool())
        return value.GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    throw std::runtime_error("text member holds an object or an array");
}

bool readBool(const Value& value)
{
    if (value.IsBool())
        return value.GetBool();
    if (value.IsString()) {
        const QString text = QString::fromUtf8(value.GetString(), value.GetStringLength());
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
    }
    throw std::runtime_error("boolean member holds no boolean");
}

} // namespace

ApplicationTheme Skin::GetApplicationTheme() const
{
    return requestedTheme == u"Light" ? ApplicationTheme::Light : ApplicationTheme::Dark;
}

std::shared_ptr<Skin> Skin::fromJson(const QByteArray& json)
{
    rapidjson::Document document;
    document.Parse<kParseFlags>(json.constData(), static_cast<size_t>(json.size()));
    if (document.HasParseError())
        throw std::runtime_error("skin is not well-formed JSON");
    if (document.IsNull())
        return nullptr;
    if (!document.IsObject())
        throw std::runtime_error("skin is not a JSON object");

    auto skin = std::make_shared<Skin>();
    bool seen[4] = {false, false, false, false};
    for (const auto& member : document.GetObject()) {
        const QString name = QString::fromUtf8(member.name.GetString(), member.name.GetStringLength());
        int index = -1;
        if (name == u"isDefault")
            index = 0;
        else if (name == u"key")
            index = 1;
        else if (name == u"name")
            index = 2;
        else if (name == u"requestedTheme")
            index = 3;
        if (index < 0)
            continue;
        if (seen[index])
            throw std::runtime_error("duplicate member in skin");
        seen[index] = true;
        switch (index) {
        case 0:
            skin->isDefault = readBool(member.value);
            break;
        case 1:
            skin->key = readText(member.value);
            break;
        case 2:
            skin->name = readText(member.value);
            break;
        default:
            skin->requestedTheme = readText(member.value);
            break;
        }
    }
    return skin;
}

} // namespace Corvane::Common::Skins
