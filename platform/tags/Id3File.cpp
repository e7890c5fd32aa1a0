/*
 * Reads, replaces and strips the tags of MP3 files through TagLib. A rewrite works on a temporary
 * copy beside the destination: the source is copied in, its tags are stripped, a new ID3v2.3 tag
 * is added when values are given, and after a check and a sync a rename puts the copy in place.
 * Until that rename the destination stays as it was. Stripping in place changes the file itself.
 * Both return an error text, empty on success.
 */
#include "platform/tags/Id3File.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <attachedpictureframe.h>
#include <commentsframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

constexpr qint64 CopyBufferSize = 32768;

TagLib::String toTagLib(const QString& text) { return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8); }

QString fromTagLib(const TagLib::String& text) { return QString::fromUtf8(text.toCString(true)); }

TagLib::ByteVector toBytes(const QByteArray& bytes)
{
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

void addText(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    if (text.isEmpty())
        return;
    // UTF-16 because ID3v2.3, the version saved below, knows no UTF-8 text.
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id), TagLib::String::UTF16);
    frame->setText(toTagLib(text));
    // The tag owns the frame from here on and deletes it.
    tag.addFrame(frame);
}

void fillTag(TagLib::ID3v2::Tag& tag, const Id3Values& values)
{
    addText(tag, "TIT2", values.title);
    addText(tag, "TPE1", values.artist);
    addText(tag, "TALB", values.album);
    for (const Id3Picture& picture : values.pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setTextEncoding(TagLib::String::UTF16);
        frame->setMimeType(TagLib::String(picture.mimeType.constData(), TagLib::String::Latin1));
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.pictureType));
        frame->setDescription(TagLib::String());
        frame->setPicture(toBytes(picture.data));
        tag.addFrame(frame);
    }
    for (const QString& comment : values.comments) {
        auto* frame = new TagLib::ID3v2::CommentsFrame(TagLib::String::UTF16);
        frame->setLanguage("eng");
        frame->setDescription(TagLib::String());
        frame->setText(toTagLib(comment));
        tag.addFrame(frame);
    }
}

QString textOf(const TagLib::ID3v2::Tag& tag, const char* id)
{
    // The first frame with the id counts; without one the text is null.
    const TagLib::ID3v2::FrameList frames = tag.frameList(id);
    return frames.isEmpty() ? QString() : fromTagLib(frames.front()->toString());
}

QString copyInto(const QString& source, QFile& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("Could not open %1: %2").arg(source, input.errorString());
    QByteArray buffer(CopyBufferSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(buffer.data(), CopyBufferSize);
        if (got < 0)
            return QStringLiteral("Could not read %1: %2").arg(source, input.errorString());
        if (got == 0)
            break;
        if (target.write(buffer.constData(), got) != got)
            return QStringLiteral("Could not write a temporary copy: %1").arg(target.errorString());
    }
    // Qt's own buffer has to be flushed first, as fsync covers only what the kernel already has.
    if (!target.flush() || ::fsync(target.handle()) != 0)
        return QStringLiteral("Could not write a temporary copy: %1").arg(target.errorString());
    return {};
}

// Strips the file's tags in place. What stays must be MPEG audio or nothing: a recording
// is tagged while still empty and filled afterwards.
QString stripTags(const QByteArray& fileName, const QString& shownName)
{
    {
        TagLib::MPEG::File file(fileName.constData(), false);
        if (!file.isOpen() || !file.isValid())
            return QStringLiteral("%1 is not an MP3 file").arg(shownName);
        // Audio is demanded at once only of an untagged file. Behind tags it is looked for after
        // the strip, so a file that holds nothing but tags ends up empty and passes.
        const bool tagged = file.hasID3v1Tag() || file.hasID3v2Tag() || file.hasAPETag();
        if (!tagged && file.length() == 0)
            return {};
        if (!tagged && file.firstFrameOffset() < 0)
            return QStringLiteral("%1 is not an MP3 file").arg(shownName);
        if (tagged && !file.strip(TagLib::MPEG::File::AllTags))
            return QStringLiteral("Could not remove the old tags of %1").arg(shownName);
    }
    // Opened afresh, after the scope above has closed the file, so that the check sees what the
    // strip left on disk.
    TagLib::MPEG::File stripped(fileName.constData(), false);
    if (!stripped.isValid() || (stripped.length() > 0 && stripped.firstFrameOffset() < 0))
        return QStringLiteral("%1 is not an MP3 file").arg(shownName);
    return {};
}

} // namespace

QString Id3File::stripInPlace(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    {
        // Refused before anything is changed, unlike a strip that finds no audio behind the tags.
        TagLib::MPEG::File file(name.constData(), false);
        const bool audioOrTags = file.length() == 0 || file.hasID3v2Tag() || file.firstFrameOffset() >= 0;
        if (!file.isOpen() || !file.isValid() || !audioOrTags)
            return QStringLiteral("%1 is not an MP3 file").arg(path);
    }
    return stripTags(name, path);
}

QString Id3File::rewrite(const QString& source, const QString& destination, const Id3Values* values)
{
    const QFileInfo target(destination);
    // In the destination's folder, because a rename cannot cross file systems. For song.mp3 the
    // name is like .song.mp3.AbCdEf. Each early return below removes the file through the
    // destructor.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return QStringLiteral("Could not create a temporary file next to %1: %2").arg(destination, temp.errorString());
    if (QString error = copyInto(source, temp); !error.isEmpty())
        return error;
    // A QTemporaryFile starts out accessible to its owner alone; the result takes the mode of the
    // file it replaces, or the source's when the destination is new.
    temp.setPermissions(QFileInfo(target.exists() ? destination : source).permissions());
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());

    if (QString error = stripTags(tempName, source); !error.isEmpty())
        return error;
    // The size of the bare audio, taken before a tag is added, for the completeness check below.
    const qint64 audioSize = QFileInfo(temp.fileName()).size();

    // Null values leave the result without a tag.
    if (values) {
        {
            TagLib::MPEG::File file(tempName.constData(), false);
            if (!file.isValid())
                return QStringLiteral("%1 is not an MP3 file").arg(source);
            // Passing true creates the tag, as the strip has left none.
            fillTag(*file.ID3v2Tag(true), *values);
            if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                           TagLib::File::DoNotDuplicate))
                return QStringLiteral("Could not write the tag of %1").arg(destination);
        }
        // TagLib does not report every failed write; the result must be the tag followed
        // by exactly the audio.
        TagLib::MPEG::File check(tempName.constData(), false);
        // The complete tag size includes the header and the padding: 4000000 bytes of audio with a
        // tag of 2048 bytes must make a file of 4002048 bytes. A cut-off write fails this
        // comparison.
        const bool complete = check.isValid() && check.hasID3v2Tag() && check.ID3v2Tag()->header()->majorVersion() == 3
            && QFileInfo(temp.fileName()).size() == audioSize + qint64(check.ID3v2Tag()->header()->completeTagSize());
        if (!complete)
            return QStringLiteral("Writing the tag of %1 did not complete").arg(destination);
    }

    {
        // The sync in copyInto came before TagLib changed the file, so it is synced again. Doing
        // so ahead of the rename keeps the destination's name from pointing at content that has
        // not reached the disk.
        QFile synced(temp.fileName());
        if (!synced.open(QIODevice::ReadWrite) || ::fsync(synced.handle()) != 0)
            return QStringLiteral("Could not write %1: %2").arg(destination, synced.errorString());
    }
    if (std::rename(tempName.constData(), QFile::encodeName(destination).constData()) != 0)
        return QStringLiteral("Could not replace %1: %2")
            .arg(destination, QString::fromLocal8Bit(std::strerror(errno)));
    // The file now lives under the destination's name, so the clean-up that covered the early
    // returns is switched off.
    temp.setAutoRemove(false);
    return {};
}

std::optional<Id3Contents> Id3File::read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    // Nothing is returned for a file that cannot be opened or parsed; one without tags still gives
    // contents, with both flags false.
    if (!file.isOpen() || !file.isValid())
        return std::nullopt;
    Id3Contents contents;
    // An ID3v1 tag is only noted; the values below come from ID3v2 frames.
    contents.hasId3v1 = file.hasID3v1Tag();
    contents.hasId3v2 = file.hasID3v2Tag();
    if (contents.hasId3v2) {
        const TagLib::ID3v2::Tag& tag = *file.ID3v2Tag();
        contents.id3v2.title = textOf(tag, "TIT2");
        contents.id3v2.artist = textOf(tag, "TPE1");
        contents.id3v2.album = textOf(tag, "TALB");
        for (TagLib::ID3v2::Frame* frame : tag.frameList("APIC")) {
            // A frame filed under this id can be of another class, such as one TagLib could not
            // decode, and is then skipped.
            const auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
            if (!picture)
                continue;
            // Held in a local so that the pointer from data() stays valid while QByteArray copies
            // the bytes.
            const TagLib::ByteVector data = picture->picture();
            contents.id3v2.pictures.append({QByteArray(picture->mimeType().toCString()), int(picture->type()),
                                            QByteArray(data.data(), qsizetype(data.size()))});
        }
        for (TagLib::ID3v2::Frame* frame : tag.frameList("COMM")) {
            if (const auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame))
                contents.id3v2.comments.append(fromTagLib(comment->text()));
        }
    }
    return contents;
}

} // namespace Corvane::Platform
