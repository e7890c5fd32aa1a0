/*
 * Sets the common transfer options on a libcurl handle and splits an answer's header lines into
 * status, name and value.
 */
#include "platform/net/CurlPolicy.h"

namespace Corvane::Platform {

void CurlPolicy::apply(CURL* handle, const HttpClientSettings& settings)
{
    // libcurl keeps its own copies of the texts.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // curl_easy_setopt is variadic and reads a long here, so the int settings have to be widened.
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, long(settings.maxRedirects));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(settings.totalTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, settings.caFile.toLocal8Bit().constData());
}

CurlPolicy::HeaderLine CurlPolicy::parseHeader(const char* data, std::size_t length)
{
    HeaderLine header;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        header.statusLine = true;
        const QList<QByteArray> parts = line.split(' ');
        // "HTTP/1.1 206 Partial Content" splits at the blanks, and its second part gives 206; a
        // text that is no number gives 0.
        header.status = parts.size() > 1 ? parts[1].toInt() : 0;
        return header;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return header;
    header.name = line.left(colon).trimmed();
    // Only the first colon separates, so a value holding 10:20:30 stays whole.
    header.value = line.mid(colon + 1).trimmed();
    return header;
}

} // namespace Corvane::Platform
