#pragma once

#include <QByteArray>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Corvane::Tests {

// The same JSON object with its top-level members in reverse order (nested values
// unchanged), for checking that readers do not depend on member order.
inline QByteArray reversedMembers(const QByteArray& jsonObject)
{
    rapidjson::Document source;
    source.Parse(jsonObject.constData(), size_t(jsonObject.size()));
    if (source.HasParseError() || !source.IsObject())
        return {};
    rapidjson::Document reversed(rapidjson::kObjectType);
    for (auto member = source.MemberEnd(); member != source.MemberBegin();) {
        --member;
        rapidjson::Value name(member->name, reversed.GetAllocator());
        rapidjson::Value value(member->value, reversed.GetAllocator());
        reversed.AddMember(name, value, reversed.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    reversed.Accept(writer);
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

} // namespace Corvane::Tests
