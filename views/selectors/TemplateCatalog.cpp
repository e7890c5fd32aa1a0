/*
 * Checks whether a template key has a QML file in the application's resources and replaces a key
 * without one by the unknown-item key of its kind.
 */
#include "views/selectors/TemplateCatalog.h"

#include "platform/core/DiagnosticLog.h"

#include <QFile>
#include <QSet>

namespace Corvane::Views {

bool TemplateCatalog::Has(const QString& key)
{
    return !key.isEmpty() && QFile::exists(QStringLiteral(":/qt/qml/Corvane/Views/qml/templates/") + key + QStringLiteral(".qml"));
}

QString TemplateCatalog::OrUnknown(const QString& key)
{
    if (Has(key))
        return key;
    // UI thread only, like the models that ask.
    static QSet<QString> reported;
    // Views ask again for the same rows, so a missing key is remembered and logged only once per
    // process.
    if (!reported.contains(key)) {
        reported.insert(key);
        Platform::diagnosticLog(QStringLiteral("No template for item key"), key);
    }
    return key.startsWith(u"ListViewItem_") ? QStringLiteral("ListViewItem_ListItemTemplate_General_UnknownItem")
                                            : QStringLiteral("GridViewItem_SpacedTileItemTemplate_General_UnknownItem");
}

} // namespace Corvane::Views
