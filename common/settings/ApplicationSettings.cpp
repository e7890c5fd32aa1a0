/*
 * Keeps user preferences and folder choices as text in the shared settings container. Two macros
 * generate the accessors, and InitializeDefaults fills in starting values under the same key
 * names. A getter made by CORVANE_TEXT_SETTING creates nothing, so InitializeDefaults has to run
 * before the first reads if callers are to see the defaults. The folder getters fill in their own
 * key when it is missing.
 */
#include "common/settings/ApplicationSettings.h"

#include "common/CommonConstants.h"
#include "common/settings/SettingsAccess.h"

namespace Corvane::Common {

using namespace SettingsAccess;

namespace {

// The key is the accessor's own name turned into a string, so renaming an accessor leaves the
// stored value behind under the old key and must be matched in InitializeDefaults.
#define CORVANE_TEXT_SETTING(Name)                                                                                     \
    QString ApplicationSettings::Name() { return text(QStringLiteral(#Name)); }                                        \
    void ApplicationSettings::Set##Name(const QString& value) { setText(QStringLiteral(#Name), value); }

// Here a read can write: the first read of a missing key stores the empty text. An empty text that
// is already stored counts as present.
#define CORVANE_LOCATION_SETTING(Name)                                                                                 \
    QString ApplicationSettings::Name()                                                                                \
    {                                                                                                                  \
        return textOrCreateWhenMissing(QStringLiteral(#Name), [] { return QString(QLatin1String("")); });              \
    }                                                                                                                  \
    void ApplicationSettings::Set##Name(const QString& value) { setText(QStringLiteral(#Name), value); }

// The lambda may capture by reference because textOrCreate runs it before returning.
void defaultWhenEmpty(const QString& key, const QString& value)
{
    textOrCreate(key, [&] { return value; });
}

} // namespace

void ApplicationSettings::InitializeDefaults()
{
    // Running this again keeps non-empty choices, but a setting cleared to the empty text gets its
    // default back.
    defaultWhenEmpty(QStringLiteral("LayoutStyle"), CommonConstants::LAYOUT_SPACED_TILES);
    defaultWhenEmpty(QStringLiteral("PodcastMediaType"), CommonConstants::PODCAST_MEDIA_TYPE_ALL);
    defaultWhenEmpty(QStringLiteral("PodcastPrimaryLanguage"), QStringLiteral("en"));
    // An empty second language is a valid choice, so just a missing key is filled.
    textOrCreateWhenMissing(QStringLiteral("PodcastSecondaryLanguage"), [] { return QString(QLatin1String("")); });
    defaultWhenEmpty(QStringLiteral("IsPodcastSecondaryLanguageInUse"), QStringLiteral("0"));
    defaultWhenEmpty(QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("1"));
    defaultWhenEmpty(QStringLiteral("MinimumLengthOfRecordedSong"), QStringLiteral("35"));
    defaultWhenEmpty(QStringLiteral("VolumeValue"), QStringLiteral("100"));
}

CORVANE_TEXT_SETTING(LayoutStyle)
CORVANE_TEXT_SETTING(PodcastMediaType)
CORVANE_TEXT_SETTING(PodcastPrimaryLanguage)
CORVANE_TEXT_SETTING(PodcastSecondaryLanguage)
CORVANE_TEXT_SETTING(IsPodcastSecondaryLanguageInUse)
CORVANE_TEXT_SETTING(UseMinimumLengthOfRecordedSong)
CORVANE_TEXT_SETTING(MinimumLengthOfRecordedSong)
CORVANE_TEXT_SETTING(VolumeValue)
CORVANE_LOCATION_SETTING(LocationRecordedTracks)
CORVANE_LOCATION_SETTING(LocationContinuousRecordings)
CORVANE_LOCATION_SETTING(LocationPodcasts)
CORVANE_TEXT_SETTING(LocationRecordedTracksToken)
CORVANE_TEXT_SETTING(LocationContinuousRecordingsToken)
CORVANE_TEXT_SETTING(LocationPodcastsToken)
CORVANE_TEXT_SETTING(LocalSingleFileEntity)

} // namespace Corvane::Common
