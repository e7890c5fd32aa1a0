#pragma once

#include "types/json/Contract.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Corvane::Types::Requests {

// The server's answer on a stream's mirrors. Only mirrors and name are used; the cutting
// parameters are the server's and are carried as received.
class StreamMirrors {
public:
    static const Json::Contract<StreamMirrors>& contract();

    qint32 TYPE = 0;
    QString streamUID;
    QString name;
    qint32 bitrate = 0;
    qint32 streamType = 0;
    qint32 tags = 0;
    // Tried in this order; no list and an empty one both mean no mirror.
    std::optional<QStringList> mirrors;
    // Never used, shown or logged.
    QString fingerprintSecret;
    qint32 fingerprintRecording = 0;
    qint32 silenceLength = 0;
    qint32 offsetFromTagChange = 0;
    qint32 preSearchWindowSize = 0;
    qint32 postSearchWindowSize = 0;
    qint32 prePad = 0;
    qint32 postPad = 0;
};

} // namespace Corvane::Types::Requests
