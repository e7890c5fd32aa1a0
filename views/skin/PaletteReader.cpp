/*
 * Builds a palette from JSON, section by section. A missing section leaves its hash empty and a
 * bad value costs only its own key; just a text that is no JSON object fails as a whole. packaged
 * picks the file by theme and turns such a failure into an empty palette, so its callers get a
 * usable value either way.
 */
#include "views/skin/PaletteReader.h"

#include "common/json/JsonObject.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/package/PackageFiles.h"

namespace Corvane::Views {

namespace {

QString text(const rapidjson::Value& value)
{
    return QString::fromUtf8(value.GetString(), static_cast<qsizetype>(value.GetStringLength()));
}

void skipped(const QString& key)
{
    Platform::diagnosticLog(QStringLiteral("Palette value skipped: ") + key);
}

} // namespace

std::optional<Palette> PaletteReader::read(const QByteArray& json)
{
    const auto object = Common::JsonObject::tryParse(QString::fromUtf8(json));
    if (!object)
        return std::nullopt;
    Palette palette;
    // A missing or non-boolean "dark" leaves false, without a log line.
    if (const auto* dark = object->find(u"dark"); dark && dark->IsBool())
        palette.dark = dark->GetBool();
    if (const auto* colors = object->find(u"colors"); colors && colors->IsObject()) {
        for (auto it = colors->MemberBegin(); it != colors->MemberEnd(); ++it) {
            const QString key = text(it->name);
            // A value that is no text becomes an invalid colour and so takes the same skip path as
            // unreadable text. "#80FF0000" gives alpha 128 and full red.
            const QColor color = it->value.IsString() ? QColor::fromString(text(it->value)) : QColor();
            if (color.isValid())
                palette.colors.insert(key, color);
            else
                skipped(key);
        }
    }
    if (const auto* sizes = object->find(u"sizes"); sizes && sizes->IsObject()) {
        for (auto it = sizes->MemberBegin(); it != sizes->MemberEnd(); ++it) {
            // Whole numbers count too: 24 is stored as 24.0.
            if (it->value.IsNumber())
                palette.sizes.insert(text(it->name), it->value.GetDouble());
            else
                skipped(text(it->name));
        }
    }
    if (const auto* thicknesses = object->find(u"thicknesses"); thicknesses && thicknesses->IsObject()) {
        for (auto it = thicknesses->MemberBegin(); it != thicknesses->MemberEnd(); ++it) {
            const auto thickness = it->value.IsString() ? Thickness::parse(text(it->value)) : std::nullopt;
            if (thickness)
                palette.thicknesses.insert(text(it->name), *thickness);
            else
                skipped(text(it->name));
        }
    }
    return palette;
}

Palette PaletteReader::packaged(bool dark)
{
    const QString name = dark ? QStringLiteral("ms-appx:///Palettes/Dark.json") : QStringLiteral("ms-appx:///Palettes/Light.json");
    const auto bytes = Platform::PackageFiles::read(name);
    auto palette = bytes ? read(*bytes) : std::nullopt;
    if (!palette) {
        Platform::diagnosticLog(QStringLiteral("Palette not readable: ") + name);
        Palette empty;
        // Without a file the theme asked for is still kept.
        empty.dark = dark;
        return empty;
    }
    // Here dark comes from the file, not from the argument.
    return *palette;
}

} // namespace Corvane::Views
