#include "common/json/JsonConversionError.h"

namespace Corvane::Common {

using Types::Json::Error;
using Types::Json::ErrorCode;

namespace {

// Details that quote the input (a value that failed to convert, a type hint) stay out.
bool detailQuotesInput(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Syntax:
    case ErrorCode::InputTooLarge:
    case ErrorCode::TooDeep:
    case ErrorCode::WrongKind:
    case ErrorCode::NullValue:
    case ErrorCode::DuplicateMember:
    case ErrorCode::UnknownKind: return false;
    default: return true;
    }
}

} // namespace

JsonConversionError::JsonConversionError(Error error)
    : std::runtime_error(describe(error).toStdString()), m_error(std::move(error))
{
}

QString JsonConversionError::describe(const Error& error)
{
    if (detailQuotesInput(error.code()))
        return Error(error.code(), error.offset(), error.member()).message();
    return error.message();
}

} // namespace Corvane::Common
