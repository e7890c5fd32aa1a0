/*
 * Pairs each kind of member value with its C++ type and static read and write functions, so that
 * code generic over the kinds can treat them alike. Integers and enumerations share one
 * range-checked reader, while records and record lists call readRecord and writeRecord, which lets
 * records nest. The kinds hold no state: the position in the input belongs to the Cursor and the
 * output to the Writer.
 */
#pragma once

#include "types/json/Cursor.h"
#include "types/json/ScalarCodec.h"
#include "types/json/Writer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace Corvane::Types::Json {

// Defined with the contracts: a record read after its "{", and a record written where
// R is declared (with a type hint when its actual type derives from R).
template <typename R> std::shared_ptr<R> readRecord(Cursor& in);
template <typename R> void writeRecord(Writer& out, const R& record);

// How each kind of member value travels: read() takes one JSON value from the cursor,
// write() puts one out.
namespace Kinds {

struct Text {
    using Value = QString;
    static QString fromToken(Cursor& in, const Token& token);
    static QString read(Cursor& in) { return fromToken(in, in.next()); }
    static void write(Writer& out, const QString& value) { out.text(value); }
};

// The shared body behind Integer and Enumeration, which add only the limits and the cast. A quoted
// number is taken like a bare one; null fails with NullValue, since these types have no way to say
// "absent".
qint64 readInteger(Cursor& in, qint64 min, qint64 max);

template <typename I> struct Integer {
    using Value = I;
    static I read(Cursor& in)
    {
        return I(readInteger(in, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    }
    static void write(Writer& out, I value) { out.integer(qint64(value)); }
};

// Null fails on reading, as a bool has no third state for it.
struct Boolean {
    using Value = bool;
    static bool read(Cursor& in);
    static void write(Writer& out, bool value) { out.boolean(value); }
};

// Any value of the underlying type is taken, declared or not; one outside it fails.
template <typename E> struct Enumeration {
    static_assert(std::is_enum_v<E>);
    using Value = E;
    using Underlying = std::underlying_type_t<E>;
    static E read(Cursor& in)
    {
        // The limits are those of the underlying type, so the casts lose nothing: with quint8, 255
        // is taken, while 256 and -1 are out of range.
        return E(Underlying(
            readInteger(in, std::numeric_limits<Underlying>::min(), std::numeric_limits<Underlying>::max())));
    }
    static void write(Writer& out, E value) { out.integer(qint64(Underlying(value))); }
};

// Reading null fails, and writing throws a Failure when the date cannot be put out.
struct Date {
    using Value = QDateTime;
    static QDateTime read(Cursor& in);
    static void write(Writer& out, const QDateTime& value) { out.date(value); }
};

// A null pointer and JSON null stand for each other, so an absent record survives reading and
// writing.
template <typename R> struct Record {
    using Value = std::shared_ptr<R>;
    static std::shared_ptr<R> read(Cursor& in)
    {
        const Token& token = in.next();
        if (token.type == Token::Type::Null)
            return nullptr;
        if (token.type != Token::Type::StartObject)
            in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected an object"));
        // The opening brace is already consumed here, which is where readRecord expects to start.
        return readRecord<R>(in);
    }
    static void write(Writer& out, const std::shared_ptr<R>& value)
    {
        if (value)
            writeRecord<R>(out, *value);
        else
            out.null();
    }
};

// Keeps three cases apart: no list (null), an empty list ([]) and a list with null entries.
// [null,{}] gives two entries, the first a null pointer.
template <typename R> struct RecordList {
    using Value = std::optional<QList<std::shared_ptr<R>>>;
    static Value read(Cursor& in)
    {
        const Token& token = in.next();
        if (token.type == Token::Type::Null)
            return std::nullopt;
        if (token.type != Token::Type::StartArray)
            in.fail(ErrorCode::WrongKind, token, QStringLiteral("expected an array"));
        QList<std::shared_ptr<R>> list;
        if (const qsizetype count = in.elementCount(token))
            list.reserve(count);
        while (true) {
            const Token& element = in.next();
            // This can only be the end of this list as long as readRecord consumes each record up
            // to and including its own end token.
            if (element.type == Token::Type::EndArray)
                break;
            if (element.type == Token::Type::Null)
                list.append(nullptr);
            else if (element.type == Token::Type::StartObject)
                list.append(readRecord<R>(in));
            else
                in.fail(ErrorCode::WrongKind, element, QStringLiteral("expected an object"));
        }
        return list;
    }
    static void write(Writer& out, const Value& value)
    {
        if (!value) {
            out.null();
            return;
        }
        out.beginArray();
        for (const auto& element : *value) {
            // A null entry is written rather than skipped, so the entries after it keep their
            // positions.
            if (element)
                writeRecord<R>(out, *element);
            else
                out.null();
        }
        out.endArray();
    }
};

// As with RecordList, no value means null and an empty list means [].
struct TextList {
    using Value = std::optional<QStringList>;
    static Value read(Cursor& in);
    static void write(Writer& out, const Value& value);
};

} // namespace Kinds
} // namespace Corvane::Types::Json
