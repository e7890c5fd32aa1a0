// Reads arbitrary bytes as a stream server's answer header. The status is a three-digit code
// or 0, a usable metadata interval lies within the accepted range, the redirect target holds
// no blanks, field names match in any case, and the header's text keeps its lines.
#include "controller/stream/IcyAnswerHeader.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Controller::Stream::IcyAnswerHeader;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IcyAnswerHeader header(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const int status = header.statusCode();
    require(status == 0 || (status >= 100 && status <= 999));
    const IcyAnswerHeader::Metaint metaint = header.metaint();
    if (metaint.state == IcyAnswerHeader::MetaintState::Valid)
        require(metaint.value >= IcyAnswerHeader::MinMetaint && metaint.value <= IcyAnswerHeader::MaxMetaint);
    require(!header.location().contains(u' '));
    require(header.value("icy-metaint") == header.value("ICY-METAINT"));
    require(header.value("location") == header.value("Location"));
    // Decoding line by line never makes a line of its own.
    require(header.text().count(u'\n') <= header.raw().count('\n'));
    return 0;
}
