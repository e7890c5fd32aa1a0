#pragma once

#include "common/tags/ID3Items.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Corvane::ViewModel::RecordingTab {

// One listed file as a folder scan read it.
struct ScannedFile {
    // The name in its folder, with its extension.
    QString name;
    QDateTime created;
    qint64 durationMs = 0;
    // Read for audio only; none for a file without a tag.
    std::optional<Common::TagsHelper::ID3Items> tags;
};

// What one scan of a folder found. A file that could not be measured is skipped and named in
// skipped, so one bad file never hides the others.
struct FolderScan {
    // False when the folder itself could not be listed.
    bool listed = false;
    QList<ScannedFile> files;
    QStringList skipped;
};

// Reads the files directly in a folder that the caller's rule keeps: creation time (the birth
// time where the file system keeps one, else the last change), playing time and, for audio,
// the ID3 tag. The files are read in runs side by side on the pool; the result keeps the
// order of the listing.
//
// Threading: the caller resumes where it awaited; the rule is called on pool threads.
class LocalFileScan {
public:
    enum class Kind { Skip, Audio, Video };
    // Decides by the file's name; called on the scanning thread.
    using Rule = std::function<Kind(const QString& name)>;

    LocalFileScan() = delete;

    static QCoro::Task<FolderScan> ScanOnPool(QString folder, Rule rule);
    // Names the skipped files in the log.
    static void LogSkipped(const QString& what, const FolderScan& scan);

private:
    // Fewer files than this are read in one run: a run costs a hop to the pool and back.
    static constexpr qsizetype FilesPerRunAtLeast = 64;

    // None for a file whose length cannot be read.
    static std::optional<ScannedFile> ReadFile(const QString& path, const QString& name, Kind kind);
    static FolderScan ReadFiles(const QString& folder, const QStringList& names, const Rule& rule);
};

} // namespace Corvane::ViewModel::RecordingTab
