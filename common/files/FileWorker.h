#pragma once

#include <QString>

namespace Corvane::Common {

// Whole text files by path.
class FileWorker {
public:
    // The whole text (a byte-order mark decides the encoding, UTF-8 without one);
    // the empty text for a null path or on any error.
    static QString ReadFile(const QString& file);
    // Replaces the whole content with the UTF-8 text, through a temporary file, so a
    // failure keeps the old content. False for a null path or text and on any error.
    static bool WriteFile(const QString& file, const QString& info);
};

} // namespace Corvane::Common
