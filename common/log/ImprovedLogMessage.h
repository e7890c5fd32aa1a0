#pragma once

#include <QString>

namespace Corvane::Common::Logs {

// One entry of the app log: what happened, and optional detail.
class ImprovedLogMessage {
public:
    ImprovedLogMessage() = default;
    ImprovedLogMessage(QString shortLog, QString fullLog) : ShortLog(std::move(shortLog)), FullLog(std::move(fullLog))
    {
    }

    QString ShortLog;
    QString FullLog;
};

} // namespace Corvane::Common::Logs
