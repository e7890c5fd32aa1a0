/*
 * Reads the layout metrics from JSON text into one SizeMetrics value. The packaged file's bytes go
 * through the same parser as text passed in directly, and each value is looked up by row and then
 * by key. A missing or mistyped value throws, so a caller gets a complete set or none.
 */
#include "viewmodel/modules/size/SizeMetrics.h"

#include "common/json/JsonObject.h"
#include "platform/package/PackageFiles.h"

#include <stdexcept>

namespace Corvane::ViewModel::Modules::Size {

namespace {

// Marked noreturn because the callers use the value right after the check, with no return path of
// their own.
[[noreturn]] void missingMetric(const char* row, const char* key)
{
    throw std::runtime_error(std::string("Layout metric missing or mistyped: ") + row + "/" + key);
}

const rapidjson::Value& metricOf(const Common::JsonObject& map, const char* row, const char* key)
{
    const rapidjson::Value* section = map.find(QString::fromLatin1(row));
    // FindMember may be called on a JSON object only, so a row of another type is reported like a
    // missing one.
    if (!section || !section->IsObject())
        missingMetric(row, key);
    const auto member = section->FindMember(key);
    if (member == section->MemberEnd())
        missingMetric(row, key);
    // The reference points into the map and is valid only as long as the map is.
    return member->value;
}

double numberMetric(const Common::JsonObject& map, const char* row, const char* key)
{
    const rapidjson::Value& value = metricOf(map, row, key);
    if (!value.IsNumber())
        missingMetric(row, key);
    return value.GetDouble();
}

QMarginsF thicknessMetric(const Common::JsonObject& map, const char* row, const char* key)
{
    const rapidjson::Value& value = metricOf(map, row, key);
    if (!value.IsArray() || value.Size() != 4)
        missingMetric(row, key);
    // All four sides are checked before the first is read, since GetDouble needs a number.
    for (const auto& side : value.GetArray()) {
        if (!side.IsNumber())
            missingMetric(row, key);
    }
    // QMarginsF takes left, top, right, bottom: [1, 2, 3, 4] gives left 1 and bottom 4.
    return {value[0].GetDouble(), value[1].GetDouble(), value[2].GetDouble(), value[3].GetDouble()};
}

} // namespace

SizeMetrics SizeMetrics::read(const QByteArray& json)
{
    const auto map = Common::JsonObject::tryParse(QString::fromUtf8(json));
    if (!map)
        throw std::runtime_error("Layout metrics are no JSON object");
    SizeMetrics metrics;
    metrics.pagePadding = thicknessMetric(*map, "page", "Thickness_TabView_MainPanel_Padding");
    metrics.toolbarMargin = thicknessMetric(*map, "page", "Thickness_panelToolbarBackgroundAndControls_Margin");
    metrics.phone.widthPlusMargin = numberMetric(*map, "phone", "Double_Tile_Phone_WidthPlusMargin");
    metrics.phone.heightPlusMargin = numberMetric(*map, "phone", "Double_Tile_Phone_HeightPlusMargin");
    metrics.phone.margin = thicknessMetric(*map, "phone", "Thickness_Tile_Phone_Margin");
    metrics.desktop.widthPlusMargin = numberMetric(*map, "desktop", "Double_Tile_Desktop_WidthPlusMargin");
    metrics.desktop.heightPlusMargin = numberMetric(*map, "desktop", "Double_Tile_Desktop_HeightPlusMargin");
    metrics.desktop.margin = thicknessMetric(*map, "desktop", "Thickness_Tile_Desktop_Margin");
    return metrics;
}

SizeMetrics SizeMetrics::packaged()
{
    const auto bytes = Platform::PackageFiles::read(QStringLiteral("ms-appx:///Layout/Metrics.json"));
    if (!bytes)
        throw std::runtime_error("Layout metrics are not packaged");
    return read(*bytes);
}

} // namespace Corvane::ViewModel::Modules::Size
