#pragma once

#include <QString>

namespace Corvane::Tests {

// Points HOME and the XDG folders at a fresh temporary folder and switches
// QStandardPaths to test mode, and cuts the session bus, so a test never touches
// the real user's files or secrets.
// Call it before QCoreApplication exists, e.g. from a static initializer:
//   static const QString home = Corvane::Tests::useTemporaryHome();
// Returns the temporary home; it is removed when the process ends.
QString useTemporaryHome();

} // namespace Corvane::Tests
