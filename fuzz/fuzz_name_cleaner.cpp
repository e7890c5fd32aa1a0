// Cleans arbitrary texts (UTF-16, unpaired surrogates and control characters included) with
// arbitrary replacements. What comes back is null or one usable file-name component: none of the
// nine characters, no control characters or unpaired surrogates, no dot or white space at either
// end, at most 200 bytes of UTF-8; cleaning it again changes nothing, and a text that is already
// such a component comes back as it was. Only a replacement that holds a replaced or control
// character is refused.
#include "common/NameCleaner.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

using Corvane::Common::NameCleaner;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isReplaced(QChar c) { return QStringView(u"\\/:*?\"<>|").contains(c); }

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

bool isEdge(QChar c) { return c == u'.' || c.isSpace(); }

// Holds only what a file-name component may hold, surrogates in pairs.
bool isCleanInside(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isReplaced(c) || isControl(c))
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

bool isComponent(const QString& text)
{
    return !text.isEmpty() && isCleanInside(text) && !isEdge(text.front()) && !isEdge(text.back())
        && text.toUtf8().size() <= NameCleaner::MaxUtf8Bytes;
}

QString utf16(const uint8_t* data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
    // A null text is the caller's error; an empty one is a text like any other.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: how many UTF-16 units of the rest make the replacement.
    const size_t replacementBytes = std::min<size_t>(2 * (data[0] % 4), size - 1);
    const QString replaceTo = utf16(data + 1, replacementBytes);
    const QString input = utf16(data + 1 + replacementBytes, size - 1 - replacementBytes);

    bool refusable = false;
    for (QChar c : replaceTo)
        refusable = refusable || isReplaced(c) || isControl(c);

    const NameCleaner cleaner;
    QString name;
    try {
        name = cleaner.GetNameWithoutWrongSymbols(input, replaceTo);
    } catch (const std::invalid_argument&) {
        require(refusable);
        return 0;
    }
    require(!refusable);
    if (name.isNull())
        return 0;
    require(isComponent(name));
    require(name != QLatin1String(".") && name != QLatin1String(".."));
    require(cleaner.GetNameWithoutWrongSymbols(name, replaceTo) == name);
    if (isComponent(input))
        require(name == input);
    return 0;
}
