#pragma once

#include <QString>

#include <functional>

namespace Corvane::Platform {

// Where the platform layer reports what it caught and could not hand to a caller
// (failed fire-and-forget tasks, refused callbacks). The app log installs itself
// here; until then lines go to Qt's message handler.
using DiagnosticSink = std::function<void(const QString& shortText, const QString& fullText)>;

void setDiagnosticSink(DiagnosticSink sink);
void diagnosticLog(const QString& shortText, const QString& fullText = QString());

} // namespace Corvane::Platform
