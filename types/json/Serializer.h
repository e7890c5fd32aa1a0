#pragma once

#include "types/json/Contract.h"
#include "types/json/ReadOptions.h"
#include "types/json/Result.h"

#include <QByteArrayView>
#include <QStringView>

// Entry points of the contract engine. Writing gives compact UTF-8 JSON; reading takes
// UTF-8 JSON text. Nothing is thrown: failures come back as the Result's Error.
namespace Corvane::Types::Json {

namespace Detail {

template <typename Write> Result<QByteArray> writeDocument(Write write)
{
    QByteArray out;
    Writer writer(out);
    try {
        write(writer);
    } catch (const Failure& failure) {
        return failure.error;
    }
    return out;
}

template <typename Read>
auto readDocument(QByteArrayView json, const ReadOptions& options, Read read)
    -> Result<decltype(read(std::declval<Cursor&>()))>
{
    try {
        const TokenTape tape(json, options);
        Cursor in(tape);
        return read(in);
    } catch (const Failure& failure) {
        return failure.error;
    }
}

} // namespace Detail

// A record written as its declared type T (a derived record gets a type hint).
template <typename T> Result<QByteArray> serialize(const T& record)
{
    return Detail::writeDocument([&](Writer& out) { writeRecord<T>(out, record); });
}

template <typename T> Result<QByteArray> serialize(const std::shared_ptr<T>& record)
{
    return Detail::writeDocument([&](Writer& out) { Kinds::Record<T>::write(out, record); });
}

template <typename T> Result<QByteArray> serializeList(const std::optional<QList<std::shared_ptr<T>>>& list)
{
    return Detail::writeDocument([&](Writer& out) { Kinds::RecordList<T>::write(out, list); });
}

template <typename T> Result<QByteArray> serializeList(const QList<std::shared_ptr<T>>& list)
{
    return serializeList<T>(std::optional<QList<std::shared_ptr<T>>>(list));
}

inline Result<QByteArray> serializeTextList(const std::optional<QStringList>& list)
{
    return Detail::writeDocument([&](Writer& out) { Kinds::TextList::write(out, list); });
}

template <typename T> Result<QString> serializeToString(const T& record)
{
    auto bytes = serialize(record);
    if (!bytes)
        return bytes.error();
    return QString::fromUtf8(bytes.value());
}

// A record read as T; JSON null gives a null pointer.
template <typename T> Result<std::shared_ptr<T>> deserialize(QByteArrayView json, const ReadOptions& options = {})
{
    return Detail::readDocument(json, options, [](Cursor& in) { return Kinds::Record<T>::read(in); });
}

template <typename T> Result<std::shared_ptr<T>> deserialize(QStringView json, const ReadOptions& options = {})
{
    return deserialize<T>(QByteArrayView(json.toUtf8()), options);
}

// A list of T; JSON null gives no list, [] an empty one, a null element a null entry.
template <typename T>
Result<std::optional<QList<std::shared_ptr<T>>>> deserializeList(QByteArrayView json, const ReadOptions& options = {})
{
    return Detail::readDocument(json, options, [](Cursor& in) { return Kinds::RecordList<T>::read(in); });
}

template <typename T>
Result<std::optional<QList<std::shared_ptr<T>>>> deserializeList(QStringView json, const ReadOptions& options = {})
{
    return deserializeList<T>(QByteArrayView(json.toUtf8()), options);
}

inline Result<std::optional<QStringList>> deserializeTextList(QByteArrayView json, const ReadOptions& options = {})
{
    return Detail::readDocument(json, options, [](Cursor& in) { return Kinds::TextList::read(in); });
}

} // namespace Corvane::Types::Json
