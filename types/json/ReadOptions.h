#pragma once

#include <QtGlobal>

namespace Corvane::Types::Json {

// Limits of one read. The size limit also bounds the token tape the reader builds
// (at most one 16-byte token per input byte).
struct ReadOptions {
    qsizetype maxInputBytes = 16 * 1024 * 1024;
    int maxDepth = 512;
};

} // namespace Corvane::Types::Json
