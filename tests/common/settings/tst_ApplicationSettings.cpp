/*
 * Checks how application settings get their defaults, by comparing the getters with what the
 * settings container really holds. Some defaults are filled in by InitializeDefaults() and replace
 * empty text, others apply only while a key is missing, and the location getter stores its default
 * when first read. The one-time values of AutoLocalSettings are covered too. The container is
 * shared, so init() clears it before each test and data row.
 */
#include "common/settings/ApplicationSettings.h"
#include "common/settings/AutoLocalSettings.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QTest>

using Corvane::Common::ApplicationSettings;
using Corvane::Common::AutoLocalSettings;
using Corvane::Platform::SettingsContainer;

// Runs during static initialisation, so the home is set up before a test first asks for
// SettingsContainer::local().
static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestApplicationSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { SettingsContainer::local().clear(); }

    void defaultsReplaceNullAndEmpty_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("layout") << "LayoutStyle"
                                << "SpacedTiles";
        QTest::newRow("media type") << "PodcastMediaType"
                                    << "all";
        QTest::newRow("primary language") << "PodcastPrimaryLanguage"
                                          << "en";
        QTest::newRow("second language in use") << "IsPodcastSecondaryLanguageInUse"
                                                << "0";
        QTest::newRow("short-song switch") << "UseMinimumLengthOfRecordedSong"
                                           << "1";
        QTest::newRow("minimum length") << "MinimumLengthOfRecordedSong"
                                        << "35";
        QTest::newRow("volume") << "VolumeValue"
                                << "100";
    }
    void defaultsReplaceNullAndEmpty()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        auto& settings = SettingsContainer::local();
        // Null and empty text both count as "not set" for these keys, so InitializeDefaults() has
        // to replace either one.
        for (const QString& before : {QString(), QStringLiteral("")}) {
            settings.setText(key, before);
            ApplicationSettings::InitializeDefaults();
            QCOMPARE(settings.text(key), expected);
        }
        // A value already chosen must survive a later call, since InitializeDefaults() may run
        // again on a filled container.
        settings.setText(key, QStringLiteral("kept"));
        ApplicationSettings::InitializeDefaults();
        QCOMPARE(settings.text(key), QStringLiteral("kept"));
    }

    void secondLanguageDefaultsOnlyWhenMissing()
    {
        ApplicationSettings::InitializeDefaults();
        QCOMPARE(ApplicationSettings::PodcastSecondaryLanguage(), QStringLiteral(""));
        // The comparison above would also accept null text, so this line makes sure that the
        // stored default is real empty text.
        QVERIFY(!ApplicationSettings::PodcastSecondaryLanguage().isNull());
        ApplicationSettings::SetPodcastSecondaryLanguage(QStringLiteral("de"));
        ApplicationSettings::InitializeDefaults();
        QCOMPARE(ApplicationSettings::PodcastSecondaryLanguage(), QStringLiteral("de"));
    }

    void locationsStoreEmptyTextWhenMissing()
    {
        // Reading is not free of side effects here: the key is missing before the getter runs and
        // present afterwards, holding "".
        QVERIFY(!SettingsContainer::local().contains(QStringLiteral("LocationPodcasts")));
        QCOMPARE(ApplicationSettings::LocationPodcasts(), QStringLiteral(""));
        QVERIFY(SettingsContainer::local().contains(QStringLiteral("LocationPodcasts")));
        // The token has no default, so a missing one stays null and can be told apart from an
        // empty one.
        QVERIFY(ApplicationSettings::LocationPodcastsToken().isNull());
        ApplicationSettings::SetLocationPodcasts(QStringLiteral("/music/picked"));
        QCOMPARE(ApplicationSettings::LocationPodcasts(), QStringLiteral("/music/picked"));
        // Setting null text removes the key rather than storing an empty value.
        ApplicationSettings::SetLocationPodcasts(QString());
        QVERIFY(!SettingsContainer::local().contains(QStringLiteral("LocationPodcasts")));
    }

    void autoSettingsSaveAndReadOnce()
    {
        AutoLocalSettings::SaveSettingsValue(QStringLiteral("appstate"), QStringLiteral("Active"));
        AutoLocalSettings::SaveSettingsValue(QStringLiteral("appstate"), QStringLiteral("Suspended"));
        // The second save replaced the first, and this read also deletes the value, so the next
        // read gives an invalid QVariant.
        QCOMPARE(AutoLocalSettings::ReadResetSettingsValue(QStringLiteral("appstate")).toString(),
                 QStringLiteral("Suspended"));
        QVERIFY(!AutoLocalSettings::ReadResetSettingsValue(QStringLiteral("appstate")).isValid());
    }
};

CORVANE_TEST_MAIN(TestApplicationSettings)
#include "tst_ApplicationSettings.moc"
