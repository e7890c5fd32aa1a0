#include "platform/media/MediaInfo.h"

#include "platform/media/MediaElements.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <mpegfile.h>

#include <memory>

namespace Corvane::Platform {

namespace {

// A broken or endless file must not hold the caller's pool thread for long.
constexpr GstClockTime kDiscoverTimeout = 10 * GST_SECOND;

struct DiscovererInfoRelease {
    void operator()(GstDiscovererInfo* info) const { gst_discoverer_info_unref(info); }
};
struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

} // namespace

std::optional<qint64> MediaInfo::durationMs(const QString& path)
{
    // TagLib and the discoverer report a missing or unreadable file each their own way.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return std::nullopt;
    probe.close();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"mp3")
        return mp3DurationMs(path);
    if (suffix == u"aac" || suffix == u"mp4")
        return discoveredDurationMs(path);
    return std::nullopt;
}

std::optional<qint64> MediaInfo::mp3DurationMs(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Average);
    // TagLib opens any bytes as MP3; without a frame there is no audio to measure.
    if (!file.isValid() || !file.audioProperties() || file.firstFrameOffset() < 0)
        return std::nullopt;
    return file.audioProperties()->lengthInMilliseconds();
}

std::optional<qint64> MediaInfo::discoveredDurationMs(const QString& path)
{
    MediaElements::initialise();
    GError* error = nullptr;
    std::unique_ptr<GstDiscoverer, ObjectRelease> discoverer(gst_discoverer_new(kDiscoverTimeout, &error));
    if (!discoverer) {
        g_clear_error(&error);
        return std::nullopt;
    }
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    std::unique_ptr<GstDiscovererInfo, DiscovererInfoRelease> info(
        gst_discoverer_discover_uri(discoverer.get(), uri.constData(), &error));
    g_clear_error(&error);
    if (!info || gst_discoverer_info_get_result(info.get()) != GST_DISCOVERER_OK)
        return std::nullopt;
    const GstClockTime duration = gst_discoverer_info_get_duration(info.get());
    if (!GST_CLOCK_TIME_IS_VALID(duration))
        return std::nullopt;
    // Rounded to whole milliseconds, as the MP3 lengths are.
    return static_cast<qint64>((duration + GST_MSECOND / 2) / GST_MSECOND);
}

} // namespace Corvane::Platform
