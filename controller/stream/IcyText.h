#pragma once

#include <QByteArray>
#include <QString>

namespace Corvane::Controller::Stream {

// Text that stream servers send (titles, header values) comes in no declared encoding.
class IcyText {
public:
    // UTF-8 when the bytes are valid UTF-8, else ISO-8859-1, which every byte sequence is.
    static QString decode(const QByteArray& bytes);
};

} // namespace Corvane::Controller::Stream
