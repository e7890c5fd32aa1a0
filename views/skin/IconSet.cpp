/*
 * Turns the icon file's JSON into a hash from key to path data and keeps one copy for the process.
 * A file that cannot be read or parsed gives an empty hash, so lookups find nothing instead of
 * failing.
 */
#include "views/skin/IconSet.h"

#include "common/json/JsonObject.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/package/PackageFiles.h"

namespace Corvane::Views {

QHash<QString, QString> IconSet::read(const QByteArray& json)
{
    QHash<QString, QString> icons;
    const auto object = Common::JsonObject::tryParse(QString::fromUtf8(json));
    if (!object)
        return icons;
    const auto* members = object->find(u"icons");
    if (!members || !members->IsObject())
        return icons;
    for (auto it = members->MemberBegin(); it != members->MemberEnd(); ++it) {
        if (!it->value.IsString())
            continue;
        // Passing the lengths keeps text with an embedded null whole; a repeated key keeps its
        // last value.
        icons.insert(QString::fromUtf8(it->name.GetString(), static_cast<qsizetype>(it->name.GetStringLength())),
                     QString::fromUtf8(it->value.GetString(), static_cast<qsizetype>(it->value.GetStringLength())));
    }
    return icons;
}

const QHash<QString, QString>& IconSet::packaged()
{
    // The initializer runs once, so a failed read is not tried again.
    static const QHash<QString, QString> icons = [] {
        const auto bytes = Platform::PackageFiles::read(QStringLiteral("ms-appx:///Icons/Icons.json"));
        if (!bytes)
            Platform::diagnosticLog(QStringLiteral("Icons not readable"));
        return bytes ? read(*bytes) : QHash<QString, QString>();
    }();
    return icons;
}

} // namespace Corvane::Views
