/*
 * Holds the parts of the conversion that do not depend on the record type, so the templates in the
 * header only call the engine and pass its outcome here, to be turned into text, logged or thrown.
 */
#include "common/json/ObjectConverter.h"

#include "platform/core/DiagnosticLog.h"

namespace Corvane::Common {

using Types::Json::Error;
using Types::Json::ErrorCode;

QString ObjectConverter::fromWritten(const Types::Json::Result<QByteArray>& written, std::string_view contract)
{
    if (!written) {
        logFailure("write", contract, written.error());
        return QStringLiteral("");
    }
    return QString::fromUtf8(written.value());
}

void ObjectConverter::logFailure(const char* operation, std::string_view contract, const Error& error)
{
    // A string_view need not end in NUL, hence the explicit length.
    Platform::diagnosticLog(
        QStringLiteral("JSON %1 of %2 failed")
            .arg(QLatin1StringView(operation), QLatin1StringView(contract.data(), qsizetype(contract.size()))),
        JsonConversionError::describe(error));
}

bool ObjectConverter::isUnreadable(const Error& error)
{
    return error.code() == ErrorCode::Syntax || error.code() == ErrorCode::InputTooLarge
        || error.code() == ErrorCode::TooDeep;
}

bool ObjectConverter::isArrayFailure(const Error& error, const QByteArray& utf8)
{
    // Must come first: "[1" also starts with a bracket, yet is malformed and has to give an empty
    // list, whereas "[5]" read as records throws.
    if (isUnreadable(error))
        return false;
    // The text parsed, so its first non-blank byte says what the root is.
    for (const char c : utf8) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return c == '[';
    }
    return false;
}

// The index counts from zero: [{},null] reports element 1.
void ObjectConverter::throwNullElement(qsizetype index)
{
    throw JsonConversionError(
        Error(ErrorCode::WrongKind, -1, {}, QStringLiteral("array element %1 is null, not an object").arg(index)));
}

} // namespace Corvane::Common
