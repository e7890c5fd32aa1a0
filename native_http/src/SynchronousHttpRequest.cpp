#include "SynchronousHttpRequest.h"

#include "RedirectFollower.h"
#include "Utf8BodyDecoder.h"

#include "runtime/HresultError.h"

#include <cpprest/containerstream.h>
#include <cpprest/http_client.h>

#include <stdexcept>
#include <vector>

namespace Restova {

using Runtime::ComPtr;
using Runtime::HresultError;
using Runtime::HString;

namespace {

using ResponsePtr = ComPtr<HttpResponseClass>;
using ResponseSlot = SynchronousHttpRequest::ResponseSlot;

void checkHeaderValue(const std::u16string& value)
{
    // A line break would end the header and let the value inject headers of its own; a NUL
    // would go out as it is and cut the value short for many a server.
    constexpr std::u16string_view forbidden(u"\r\n\0", 3);
    if (value.find_first_of(forbidden) != std::u16string::npos)
        throw HresultError(E_INVALIDARG, "line break or NUL in a header value");
}

// The library keeps a port above 65535 and connects to it modulo 65536, and it takes an explicit
// port 0 for the scheme's default port; either way the request would go elsewhere.
bool portInRange(const web::uri& address, const std::string& text)
{
    const int port = address.port();
    if (port > 65535)
        return false;
    if (port > 0)
        return true;
    // No port, an empty one (both mean the default) or one made of zeros; the parsed address
    // no longer tells them apart.
    const size_t start = text.find("://");
    if (start == std::string::npos)
        return true;
    std::string authority = text.substr(start + 3, text.find_first_of("/?#", start + 3) - (start + 3));
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    const size_t hostEnd = authority.starts_with('[') ? authority.find(']') : 0;
    const size_t colon = authority.find(':', hostEnd == std::string::npos ? 0 : hostEnd);
    return colon == std::string::npos || colon + 1 == authority.size();
}

std::string toUtf8(const std::u16string& text)
{
    try {
        return utility::conversions::utf16_to_utf8(text);
    } catch (const std::range_error&) {
        throw HresultError(E_INVALIDARG, "text is not valid UTF-16");
    }
}

HString statusText(web::http::status_code code)
{
    const std::string digits = std::to_string(code);
    return HString(std::u16string(digits.begin(), digits.end()));
}

void closeWithoutWaiting(pplx::task<void> closing)
{
    // An unobserved failure of a pplx task ends the process, so it is observed here.
    closing.then([](pplx::task<void> closed) {
        try {
            closed.get();
        } catch (...) {
        }
    });
}

// The response of a finished answer step, shared with the task that carries it.
ResponseSlot filled(web::http::status_code status, const std::u16string* body)
{
    auto result = ResponsePtr::adopt(new HttpResponseClass());
    result->setResponseStatus(statusText(status).get());
    if (body)
        result->setResponseBody(HString(*body).get());
    return std::make_shared<ResponsePtr>(std::move(result));
}

// Waits for the body by continuation, not by blocking: a blocked pool thread is one fewer for
// the socket work, and enough parallel calls would stall every pool thread on its own body.
pplx::task<ResponseSlot> answerWithBody(pplx::task<web::http::http_response> finished)
{
    web::http::http_response response;
    try {
        response = finished.get();
    } catch (const std::exception&) {
        // No answer at all: an empty status tells the caller so.
        return pplx::task_from_result(std::make_shared<ResponsePtr>(ResponsePtr::adopt(new HttpResponseClass())));
    }

    concurrency::streams::container_buffer<std::vector<uint8_t>> buffer;
    auto body = response.body();
    return body.read_to_end(buffer).then([response, buffer, body](pplx::task<size_t> read) mutable {
        read.get();
        const std::u16string text = Utf8BodyDecoder::decode(buffer.collection());
        ResponseSlot slot = filled(response.status_code(), &text);
        closeWithoutWaiting(buffer.close());
        closeWithoutWaiting(body.close());
        return slot;
    });
}

ResponseSlot answerWithoutBody(pplx::task<web::http::http_response> finished)
{
    return filled(finished.get().status_code(), nullptr);
}

} // namespace

SynchronousHttpRequest::SynchronousHttpRequest(Method method, std::u16string url, Headers headers, std::u16string data)
    : method_(method), url_(std::move(url)), headers_(std::move(headers)), data_(std::move(data))
{
    checkHeaderValue(headers_.host);
    checkHeaderValue(headers_.timestamp);
    checkHeaderValue(headers_.uid);
    checkHeaderValue(headers_.authorization);
}

ResponsePtr SynchronousHttpRequest::send() const
{
    const ResponseSlot slot = pplx::create_task([request = *this] { return request.start(); }).get();
    // Copies of the slot may outlive the call inside the task machinery; the reference does not.
    return std::move(*slot);
}

pplx::task<SynchronousHttpRequest::ResponseSlot> SynchronousHttpRequest::start() const
{
    const std::string url = toUtf8(url_);
    // The address parser stops at a NUL and would send the request to the part before it.
    if (url.find('\0') != std::string::npos)
        throw HresultError(E_INVALIDARG, "NUL in the request address");
    web::uri address;
    try {
        address = web::uri(url);
    } catch (const web::uri_exception&) {
        throw HresultError(E_INVALIDARG, "malformed request address");
    }
    if (!portInRange(address, url))
        throw HresultError(E_INVALIDARG, "port outside 1 to 65535");
    // Redirects are followed by RedirectFollower, which keeps the credentials to their origin.
    web::http::client::http_client_config config;
    config.set_max_redirects(0);
    web::http::client::http_client client(address, config);

    web::http::http_request request(method_ == Method::Get        ? web::http::methods::GET
                                        : method_ == Method::Post ? web::http::methods::POST
                                                                  : web::http::methods::HEAD);
    request.headers().add(web::http::header_names::host, toUtf8(headers_.host));
    if (method_ == Method::Head)
        return RedirectFollower::follow(client.request(request), request, address).then(answerWithoutBody);

    request.headers().add("X-QRT-Timestamp", toUtf8(headers_.timestamp));
    request.headers().add("X-QRT-UID", toUtf8(headers_.uid));
    request.headers().add(web::http::header_names::authorization, toUtf8(headers_.authorization));
    if (method_ == Method::Post) {
        // The text setter of the library reads a char buffer through an unsigned char stream;
        // bytes go in as bytes instead, with the content type that setter would give.
        const std::string utf8 = toUtf8(data_);
        std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
        const auto length = bytes.size();
        request.set_body(concurrency::streams::bytestream::open_istream(std::move(bytes)), length,
                         "text/plain; charset=utf-8");
    }
    return RedirectFollower::follow(client.request(request), request, address).then(answerWithBody);
}

} // namespace Restova
