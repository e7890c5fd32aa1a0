#pragma once

#include <QString>

namespace Corvane::ViewModel {

// The form in which the search boxes hand a typed text to the search requests.
class SearchQueryEncoder {
public:
    SearchQueryEncoder() = delete;

    // Every UTF-8 byte of the text as "%" and two upper-case hexadecimal digits, letters and
    // digits included, so a newline is "%0A", never "%A". A null text stays null.
    static QString Encode(const QString& text);
};

} // namespace Corvane::ViewModel
