#pragma once

#include "platform/core/Event.h"
#include "tests/types/JsonMembers.h"
#include "types/json/Serializer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <ctime>

namespace Corvane::Tests {

// Local time is UTC for the whole test, so that written dates carry "+0000".
inline void useUtcAsLocalTime()
{
    qputenv("TZ", "UTC");
    tzset();
}

// What a table row of a contract test does with one contract, type-erased.
struct ContractCase {
    // A default-constructed record, written.
    QByteArray (*writeFresh)();
    // The text read and written back; a failure gives its message.
    QByteArray (*rewrite)(const QByteArray& json);
};

inline QByteArray failureText(const Types::Json::Error& error) { return "failed: " + error.message().toUtf8(); }

template <typename T> ContractCase contractCase()
{
    return {
        []() -> QByteArray {
            const T record;
            auto written = Types::Json::serialize(record);
            return written ? written.value() : failureText(written.error());
        },
        [](const QByteArray& json) -> QByteArray {
            auto read = Types::Json::deserialize<T>(QByteArrayView(json));
            if (!read)
                return failureText(read.error());
            auto written = Types::Json::serialize(read.value());
            return written ? written.value() : failureText(written.error());
        },
    };
}

// The record read from the text, or null when the read failed.
template <typename T> std::shared_ptr<T> read(QByteArrayView json)
{
    auto result = Types::Json::deserialize<T>(json);
    return result ? result.value() : nullptr;
}

template <typename T> bool readFails(QByteArrayView json) { return !Types::Json::deserialize<T>(json).ok(); }

// The property names one event raises, in order.
class NoticeLog {
public:
    explicit NoticeLog(Platform::Event<QString>& event)
    {
        event.add([this](const QString& name) { m_names << name; });
    }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
};

} // namespace Corvane::Tests
