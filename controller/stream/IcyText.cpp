/*
 * Decodes the bytes as UTF-8 and, on any error, takes the whole text as Latin-1 instead.
 */
#include "controller/stream/IcyText.h"

#include <QStringDecoder>

namespace Corvane::Controller::Stream {

QString IcyText::decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace Corvane::Controller::Stream
