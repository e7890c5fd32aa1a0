#include "SynchronousHttpRequest.h"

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

void refuseLineBreaks(const std::u16string& value)
{
    // A line break would end the header and let the value inject headers of its own.
    if (value.find_first_of(u"\r\n") != std::u16string::npos)
        throw HresultError(E_INVALIDARG, "line break in a header value");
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

ResponsePtr answerWithBody(pplx::task<web::http::http_response> finished)
{
    auto result = ResponsePtr::adopt(new HttpResponseClass());
    web::http::http_response response;
    try {
        response = finished.get();
    } catch (const std::exception&) {
        // No answer at all: an empty status tells the caller so.
        return ResponsePtr::adopt(new HttpResponseClass());
    }

    concurrency::streams::container_buffer<std::vector<uint8_t>> buffer;
    auto body = response.body();
    body.read_to_end(buffer).get();

    result->setResponseStatus(statusText(response.status_code()).get());
    result->setResponseBody(HString(Utf8BodyDecoder::decode(buffer.collection())).get());

    closeWithoutWaiting(buffer.close());
    closeWithoutWaiting(body.close());
    return result;
}

ResponsePtr answerWithoutBody(pplx::task<web::http::http_response> finished)
{
    auto result = ResponsePtr::adopt(new HttpResponseClass());
    const web::http::http_response response = finished.get();
    result->setResponseStatus(statusText(response.status_code()).get());
    return result;
}

}

SynchronousHttpRequest::SynchronousHttpRequest(Method method, std::u16string url, Headers headers, std::u16string data)
    : method_(method), url_(std::move(url)), headers_(std::move(headers)), data_(std::move(data))
{
    refuseLineBreaks(headers_.host);
    refuseLineBreaks(headers_.timestamp);
    refuseLineBreaks(headers_.uid);
    refuseLineBreaks(headers_.authorization);
}

ResponsePtr SynchronousHttpRequest::send() const
{
    return pplx::create_task([request = *this] { return request.start(); }).get();
}

pplx::task<ResponsePtr> SynchronousHttpRequest::start() const
{
    web::uri address;
    try {
        address = web::uri(toUtf8(url_));
    } catch (const web::uri_exception&) {
        throw HresultError(E_INVALIDARG, "malformed request address");
    }
    web::http::client::http_client client(address);

    web::http::http_request request(method_ == Method::Get    ? web::http::methods::GET
                                    : method_ == Method::Post ? web::http::methods::POST
                                                              : web::http::methods::HEAD);
    request.headers().add(web::http::header_names::host, toUtf8(headers_.host));
    if (method_ == Method::Head)
        return client.request(request).then(answerWithoutBody);

    request.headers().add("X-QRT-Timestamp", toUtf8(headers_.timestamp));
    request.headers().add("X-QRT-UID", toUtf8(headers_.uid));
    request.headers().add(web::http::header_names::authorization, toUtf8(headers_.authorization));
    if (method_ == Method::Post)
        request.set_body(data_);
    return client.request(request).then(answerWithBody);
}

}
