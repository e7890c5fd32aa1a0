#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace Corvane::Tests {

// What the app keeps in a desktop session's home, where a user's app keeps it: the recording
// and podcast folders, the download registry, and any file left under a temporary name.
class AppFiles {
public:
    explicit AppFiles(QString home) : m_home(std::move(home)) {}

    // Songs cut from a station, and the ring file while one records.
    QString songsFolder() const { return m_home + QStringLiteral("/Music/Corvane Recorded Music"); }
    // Continuous recordings.
    QString streamsFolder() const { return m_home + QStringLiteral("/Music/Corvane Recorded Streams"); }
    QString podcastsFolder() const { return m_home + QStringLiteral("/Videos/Corvane Podcasts"); }
    QString downloadRegistry() const
    {
        return m_home + QStringLiteral("/.local/share/Corvane/BackgroundTransfers.json");
    }

    // The download registry's entries as the file holds them; empty without one.
    QJsonArray downloadEntries() const;

    // The recorder's unfinished files ("~" and its marker) in the folder, as full paths.
    static QStringList unfinished(const QString& folder);
    // The files of the folder under their final names, as full paths, oldest first.
    static QStringList finished(const QString& folder);
    // Every file of the app's folders in the home under a temporary name: the recorder's
    // unfinished ones, a ".part", or the hidden or suffixed copy a safe write renames at its end.
    QStringList temporaryFiles() const;

private:
    const QString m_home;
};

} // namespace Corvane::Tests
