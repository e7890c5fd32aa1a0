/*
 * Turns arbitrary text into a file name component in a fixed sequence: replace forbidden symbols,
 * drop controls and lone surrogates, trim, cut by UTF-8 size, trim again. Each step relies on the
 * one before it, above all the cut, which reads surrogates in pairs. The helpers are pure
 * functions, so the class keeps no state.
 */
#include "common/NameCleaner.h"

#include <stdexcept>

namespace Corvane::Common {

namespace {

constexpr char16_t WrongSymbols[] = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};

bool isWrongSymbol(QChar c)
{
    for (char16_t wrong : WrongSymbols) {
        if (c == QChar(wrong))
            return true;
    }
    return false;
}

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

bool isTrimmed(QChar c) { return c == u'.' || c.isSpace(); }

// Bytes that one code point takes in UTF-8, for example 1 for U+0041, 2 for U+00E9, 3 for U+20AC
// and 4 for U+1F600.
qsizetype utf8Length(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Drops control characters and unpaired surrogates, which no file name can carry.
QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            // The bound is tested first, so a high surrogate at the very end is dropped without
            // reading past the text. The ++i below consumes the low half, which would otherwise be
            // taken for a lone one.
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out.append(c);
                out.append(text.at(++i));
            }
            continue;
        }
        if (c.isLowSurrogate() || isControl(c))
            continue;
        out.append(c);
    }
    return out;
}

QString trimDotsAndBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Expects surrogates to be paired (see withoutControls).
QString cutToUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        // Counted before i moves on, so the character that would exceed the limit stays out whole.
        // With 199 ASCII letters and then U+00E9, bytes goes from 199 to 201, the loop breaks and
        // the first 199 units are kept.
        bytes += utf8Length(codePoint);
        if (bytes > maxBytes)
            break;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

} // namespace

QString NameCleaner::GetNameWithoutWrongSymbols(const QString& inputString, const QString& replaceTo) const
{
    if (inputString.isNull())
        throw std::invalid_argument("name text is null");
    for (QChar c : replaceTo) {
        if (isWrongSymbol(c) || isControl(c))
            throw std::invalid_argument("replacement may not hold a character that it replaces");
    }

    QString name = inputString;
    for (char16_t wrong : WrongSymbols)
        name.replace(QChar(wrong), replaceTo);
    // Controls go first because one at the edge would shield a dot or blank behind it from the
    // trim. Running after the replacement, this also trims dots that replaceTo brought in: "?abc?"
    // with "." becomes ".abc." and then "abc".
    name = trimDotsAndBlanks(withoutControls(name));
    // The cut can leave a dot or blank at the end again.
    name = trimDotsAndBlanks(cutToUtf8Bytes(name, MaxUtf8Bytes));
    if (name.isEmpty())
        return QString();
    return name;
}

} // namespace Corvane::Common
