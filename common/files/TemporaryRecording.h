#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Common {

// The files that the recorder names "~" + the idling marker + "-" + a rest while it
// writes them: with a GUID as the rest (always 8-4-4-4-12 hex digits, no braces) the
// ring file of a station, with anything else but a GUID in another form a continuous
// recording that gets its final name when it is closed.
//
// Files are created and named exclusively: a name another recorder (or process) took is
// never opened or replaced; the next free variant "rest (2)", "rest (3)" ... is used.
class TemporaryRecording {
public:
    static QString prefix();
    static bool isRingFile(const QString& fileName);
    static bool isUnfinishedRecording(const QString& fileName);
    // The name without every leading prefix: a final name never starts with one, or the
    // cleaning would take the finished file for an unfinished one.
    static QString withoutPrefix(const QString& name);
    // The name a continuous recording gets when it is closed: the name without the
    // prefix, + ".mp3" or ".aac" by the file's audio.
    static QString finalName(const QString& filePath);

    // Creates the new, empty file prefix + rest (the rest without any prefix of its own) in
    // the folder, or the first free "rest (2)" ...; the name is this caller's alone.
    // Returns its path; throws StorageError.
    static QString createUnfinished(const QString& folder, const QString& rest);
    // Renames the file to baseName (without any prefix) + extension in its folder, or to
    // the first free "baseName (2)" + extension ...; no existing file is replaced.
    // Returns the new path; throws StorageError.
    static QString finish(const QString& path, const QString& baseName, const QString& extension);
    // Marks the open file (its descriptor) as being written by this process until it is
    // closed, so that a cleaning in another process leaves it alone. False when it cannot.
    static bool holdWhileWritten(int descriptor);

    // Cleans what an earlier run left in the folder: ring files are deleted, unfinished
    // continuous recordings are renamed to their final names (a free variant when that
    // name is taken) and ones that hold no audio (empty, or a tag alone) are deleted.
    // Files changed since this process started belong to this run and are left alone, as
    // are files a recorder holds (holdWhileWritten), in this process or another.
    // The paths of the recordings it finished are added to finished. False at the first
    // file that cannot be handled.
    static bool cleanFolder(const QString& folder, QStringList* finished = nullptr);
};

} // namespace Corvane::Common
