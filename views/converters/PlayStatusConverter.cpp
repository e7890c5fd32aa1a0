/*
 * Maps a player status to the URL text of a button picture in two steps: the status picks a
 * package path, then resourceUrl resolves it.
 */
#include "views/converters/PlayStatusConverter.h"

#include "platform/package/PackageFiles.h"
#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

PlayStatusConverter::PlayStatusConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant PlayStatusConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // A value that is no text becomes an empty string, which matches no branch. The comparisons
    // are case-sensitive, so "Playing" matches none either.
    const QString status = ConverterInput::text(value).value_or(QString());
    QString image;
    if (status == u"playing")
        image = QStringLiteral("ms-appx:///Images/player_stopped.png");
    else if (status == u"stopped" || status == u"paused" || status == u"error")
        image = QStringLiteral("ms-appx:///Images/player_playing.png");
    else if (status == u"connecting")
        image = QStringLiteral("ms-appx:///Images/player_connecting.png");
    else if (status == u"buffering")
        image = QStringLiteral("ms-appx:///Images/player_buffering.png");
    // Reached with no match; resourceUrl is then not called at all.
    if (image.isEmpty())
        return QString(u""_qs);
    return Platform::PackageFiles::resourceUrl(image).toString();
}

} // namespace Corvane::Views
