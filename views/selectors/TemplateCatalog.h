#pragma once

#include <QString>

namespace Corvane::Views {

// The item templates of the markup (views/qml/templates/<key>.qml).
class TemplateCatalog {
public:
    static bool Has(const QString& key);
    // The key itself when a template has it; else the general unknown-item key of its kind
    // (tile or list row), with one log line per missing key.
    static QString OrUnknown(const QString& key);
};

} // namespace Corvane::Views
