#pragma once

#include <QString>

namespace Corvane::Types::Json {

enum class ErrorCode {
    Syntax, // the text is not well-formed JSON
    InputTooLarge, // the text is longer than the reader accepts
    TooDeep, // objects and arrays nest deeper than the reader accepts
    WrongKind, // a JSON value of another kind than the member takes
    NullValue, // null for an integer, boolean, enumeration or date
    BadNumber, // a text that is not a whole number
    OutOfRange, // a whole number outside the member's range
    BadBoolean, // a text that is none of true, false, 1, 0
    BadDate, // a text that is not a date of the "/Date(ms)/" form
    DuplicateMember, // the same member twice in one object
    UnknownTypeHint, // a type hint naming no contract acceptable at its place
    UnknownKind, // writing: a derived record that is no known kind of its declared contract
    DateOutOfRange, // writing: a date outside the representable range
};

// A failed read or write: what went wrong, where in the text (byte offset, -1 when
// writing) and in which member (empty at the root).
class Error {
public:
    Error(ErrorCode code, qint64 offset, QString member, QString detail = {});

    ErrorCode code() const { return m_code; }
    qint64 offset() const { return m_offset; }
    const QString& member() const { return m_member; }
    const QString& detail() const { return m_detail; }
    QString message() const;

private:
    ErrorCode m_code;
    qint64 m_offset;
    QString m_member;
    QString m_detail;
};

// Carries an Error out of the depth of a read or write to its entry point.
struct Failure {
    Error error;
};

} // namespace Corvane::Types::Json
