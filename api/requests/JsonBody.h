#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

namespace Corvane::Api::Requests {

// A hand-built request body: one compact JSON object, members in the order added,
// strings escaped as the contract writer escapes them. A null text goes out as "".
class JsonBody {
public:
    JsonBody& text(std::string_view key, const QString& value);
    JsonBody& number(std::string_view key, qint64 value);
    JsonBody& textArray(std::string_view key, const QStringList& values);
    // A value that is already JSON (an object built by another JsonBody).
    JsonBody& json(std::string_view key, const QString& value);
    QString toString() const;

private:
    void key(std::string_view key);

    QByteArray m_out;
};

} // namespace Corvane::Api::Requests
