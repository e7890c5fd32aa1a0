/*
 * Appends members straight to a byte buffer, which key opens with a brace and toString closes.
 */
#include "api/requests/JsonBody.h"

#include "types/json/Writer.h"

#include <string>

namespace Corvane::Api::Requests {

void JsonBody::key(std::string_view name)
{
    if (m_out.isEmpty())
        m_out.append('{');
    Types::Json::Writer writer(m_out);
    // The name is quoted but not escaped, so it must not hold quotes or backslashes.
    const std::string quoted = '"' + std::string(name) + "\":";
    writer.key(quoted);
}

JsonBody& JsonBody::text(std::string_view name, const QString& value)
{
    key(name);
    Types::Json::Writer(m_out).text(value.isNull() ? QStringLiteral("") : value);
    return *this;
}

JsonBody& JsonBody::number(std::string_view name, qint64 value)
{
    key(name);
    Types::Json::Writer(m_out).integer(value);
    return *this;
}

JsonBody& JsonBody::textArray(std::string_view name, const QStringList& values)
{
    key(name);
    Types::Json::Writer writer(m_out);
    writer.beginArray();
    for (const QString& value : values)
        writer.text(value.isNull() ? QStringLiteral("") : value);
    writer.endArray();
    return *this;
}

JsonBody& JsonBody::json(std::string_view name, const QString& value)
{
    key(name);
    // Appended unchecked and unescaped; an empty value would leave the member without one.
    m_out.append(value.toUtf8());
    return *this;
}

// The closing brace goes on a copy, so members can still be added afterwards. With no members the
// result is {}.
QString JsonBody::toString() const { return QString::fromUtf8(m_out.isEmpty() ? QByteArray("{") : m_out) + u'}'; }

} // namespace Corvane::Api::Requests
