#pragma once

#include "api/broadcast/BroadcastTypesDictionary.h"
#include "common/json/JsonConversionError.h"
#include "types/json/Contract.h"
#include "types/json/Cursor.h"
#include "types/json/TokenTape.h"
#include "types/json/ValueKinds.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Corvane::Api::Broadcast {

// One browse answer, tokenised once: its types table, its view and the elements of its
// "data" array are all read from the same tape, so no part of the text is parsed twice.
class BroadcastAnswerText {
public:
    // One element of "data" that is a JSON object.
    struct Element {
        Types::Json::Cursor at; // before the element's "{"
        size_t first; // index of its "{" on the tape
    };

    // None when the text is no well-formed JSON object.
    static std::unique_ptr<BroadcastAnswerText> read(const QString& jsonText);

    // The "TYPES" table; none without that member. A member that is no non-empty
    // object, a value that is an object or an array, or an alias given twice is a
    // JsonConversionError.
    std::optional<BroadcastTypesDictionary> typesDictionary() const;

    // The whole answer read as V ("TYPES" and a list's "data" are no members of the views);
    // an answer V cannot read is a JsonConversionError.
    template <typename V> std::shared_ptr<V> readView() const
    {
        Types::Json::Cursor in(*m_tape);
        try {
            if (auto view = Types::Json::Kinds::Record<V>::read(in))
                return view;
        } catch (const Types::Json::Failure& failure) {
            throw Common::JsonConversionError(failure.error);
        }
        throw Common::JsonConversionError(
            Types::Json::Error(Types::Json::ErrorCode::NullValue, 0, QString(), QStringLiteral("no view")));
    }

    // The object elements of "data", in order; empty when it is missing or no array.
    const std::vector<Element>& elements() const { return m_elements; }

    // The element's "TYPE" as alias text: a number in its shortest form, "-1" when
    // missing, "" when it is no number.
    QString aliasOf(const Element& element) const;
    // Whether the element, written compactly, holds customStyle":"small".
    bool hasSmallStyleMark(const Element& element) const;

    // The element read as R; null when R cannot read it.
    template <typename R> std::shared_ptr<R> readElement(const Element& element) const
    {
        Types::Json::Cursor in = element.at;
        try {
            return Types::Json::Kinds::Record<R>::read(in);
        } catch (const Types::Json::Failure&) {
            return nullptr;
        }
    }

private:
    explicit BroadcastAnswerText(std::unique_ptr<Types::Json::TokenTape> tape);
    // The value token of the last top-level member of that name, or none.
    std::optional<size_t> member(std::string_view name) const;

    std::unique_ptr<Types::Json::TokenTape> m_tape;
    std::vector<Element> m_elements;
};

} // namespace Corvane::Api::Broadcast
