#pragma once

#include <QString>

namespace Corvane::Common {

// User preferences and folder choices in the local settings container.
class ApplicationSettings {
public:
    // Writes each default whose setting is null or empty (the second podcast
    // language only when null): the app's first-start step.
    static void InitializeDefaults();

    static QString LayoutStyle();
    static void SetLayoutStyle(const QString& value);
    static QString PodcastMediaType();
    static void SetPodcastMediaType(const QString& value);
    static QString PodcastPrimaryLanguage();
    static void SetPodcastPrimaryLanguage(const QString& value);
    static QString PodcastSecondaryLanguage();
    static void SetPodcastSecondaryLanguage(const QString& value);
    static QString IsPodcastSecondaryLanguageInUse();
    static void SetIsPodcastSecondaryLanguageInUse(const QString& value);
    static QString UseMinimumLengthOfRecordedSong();
    static void SetUseMinimumLengthOfRecordedSong(const QString& value);
    static QString MinimumLengthOfRecordedSong();
    static void SetMinimumLengthOfRecordedSong(const QString& value);
    static QString VolumeValue();
    static void SetVolumeValue(const QString& value);
    // Missing: the empty text is stored.
    static QString LocationRecordedTracks();
    static void SetLocationRecordedTracks(const QString& value);
    static QString LocationContinuousRecordings();
    static void SetLocationContinuousRecordings(const QString& value);
    static QString LocationPodcasts();
    static void SetLocationPodcasts(const QString& value);
    static QString LocationRecordedTracksToken();
    static void SetLocationRecordedTracksToken(const QString& value);
    static QString LocationContinuousRecordingsToken();
    static void SetLocationContinuousRecordingsToken(const QString& value);
    static QString LocationPodcastsToken();
    static void SetLocationPodcastsToken(const QString& value);
    static QString LocalSingleFileEntity();
    static void SetLocalSingleFileEntity(const QString& value);
};

} // namespace Corvane::Common
