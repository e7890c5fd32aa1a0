#pragma once

#include "types/json/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string_view>

namespace Corvane::Types::Json {

// Compact JSON output with the contracts' escaping. Separators are worked out from
// the last byte written, so callers only say what comes next.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}

    void beginObject()
    {
        separate();
        m_out.append('{');
    }
    void endObject() { m_out.append('}'); }
    void beginArray()
    {
        separate();
        m_out.append('[');
    }
    void endArray() { m_out.append(']'); }

    // quotedKey is the name already in quotes and followed by a colon.
    void key(std::string_view quotedKey)
    {
        separate();
        m_out.append(quotedKey.data(), qsizetype(quotedKey.size()));
    }

    void null()
    {
        separate();
        m_out.append("null", 4);
    }
    void boolean(bool value);
    void integer(qint64 value);
    void text(const QString& value);
    void date(const QDateTime& value);
    // A text of ASCII bytes that need no escaping other than the solidus.
    void asciiText(std::string_view value);

    // The member being written, for error reports.
    void setMember(std::string_view name) { m_member = name; }

    [[noreturn]] void fail(ErrorCode code, const QString& detail) const;

private:
    void separate()
    {
        if (!m_out.isEmpty()) {
            const char last = m_out.back();
            if (last != '{' && last != '[' && last != ':')
                m_out.append(',');
        }
    }

    QByteArray& m_out;
    std::string_view m_member;
};

} // namespace Corvane::Types::Json
