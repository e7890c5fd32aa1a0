/*
 * Checks how ms-appx addresses turn into Qt resource paths and URLs, and that the packaged files
 * and texts can be reached. The first test compares addresses alone; the later ones read real
 * resources, so they depend on the content built into the test program. The language list ties
 * both sides together: it is read through PackageFiles, and the names in it are looked up in
 * ResourceMap.
 */
#include "platform/package/PackageFiles.h"
#include "platform/package/ResourceMap.h"
#include "tests/helpers/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Corvane::Platform::PackageFiles;
using Corvane::Platform::ResourceMap;

class TestPackageFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void addresses_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("skins") << "ms-appx:///Skins.json"
                               << ":/Skins.json"
                               << "qrc:/Skins.json";
        QTest::newRow("nested") << "ms-appx:///Strings/Languages.json"
                                << ":/Strings/Languages.json"
                                << "qrc:/Strings/Languages.json";
        // The null strings in this row and the two after it stand for a refused address: one that
        // climbs above the root, one of another scheme, and one that names no file.
        QTest::newRow("climbing out") << "ms-appx:///../etc/passwd" << QString() << QString();
        QTest::newRow("other scheme") << "file:///etc/passwd" << QString() << QString();
        QTest::newRow("root only") << "ms-appx:///" << QString() << QString();
    }
    void addresses()
    {
        QFETCH(QString, uri);
        QFETCH(QString, path);
        QFETCH(QString, url);
        // QString treats null and empty as equal, so a refusal may return either.
        QCOMPARE(PackageFiles::resourcePath(uri), path);
        QCOMPARE(PackageFiles::resourceUrl(uri), url.isNull() ? QUrl() : QUrl(url));
    }

    void packagedFilesAreThere()
    {
        QVERIFY(PackageFiles::read(QStringLiteral("ms-appx:///Skins.json")));
        QVERIFY(PackageFiles::exists(QStringLiteral("ms-appx:///Skins/TessaroTomble.xaml")));
        // A missing file gives a result that tests as false, so callers check it before they
        // dereference it.
        QVERIFY(!PackageFiles::read(QStringLiteral("ms-appx:///Missing.json")));
    }

    void everyLanguageHasItsDisplayName()
    {
        const auto text = PackageFiles::read(QStringLiteral("ms-appx:///Strings/Languages.json"));
        QVERIFY(text);
        const QJsonArray languages = QJsonDocument::fromJson(*text).array();
        QVERIFY(!languages.isEmpty());
        // The order of the file counts: English has to be the first entry.
        QCOMPARE(languages.first().toObject().value(QStringLiteral("iso6391")).toString(), QStringLiteral("en"));
        for (const auto& entry : languages) {
            const QJsonObject language = entry.toObject();
            // Exactly the two members read below, so an added or missing one fails here.
            QCOMPARE(language.keys().size(), 2);
            QCOMPARE(language.value(QStringLiteral("iso6391")).toString().size(), 2);
            // The name is a key into the string resources, not the text to display, so an entry
            // without its resource is caught here.
            QVERIFY(ResourceMap::strings().contains(language.value(QStringLiteral("name")).toString()));
        }
    }

    void strings()
    {
        // The key doubles as the failure message, which tells which text is missing or empty.
        for (const char* key : {"langEnglish", "settingsPage_podcastSecondaryLanguageOff", "error_wrongCredentials",
                                "loggingIn", "loggingOut", "uiBlock_loadingPage", "error_FolderError_Title",
                                "navigationArea_recordingButton/Content", "profilePage_SignedInAs"})
            QVERIFY2(!ResourceMap::strings().getString(QString::fromLatin1(key)).isEmpty(), key);
        QCOMPARE(ResourceMap::strings().getString(QStringLiteral("no_such_key")), QStringLiteral(""));
        // The placeholder must come through untouched, since the text is of no use to a caller who
        // fills in the name without it.
        QVERIFY(ResourceMap::strings().getString(QStringLiteral("profilePage_SignedInAs")).contains(u"{username}"));
        // An unknown map behaves like an unknown key: the lookup gives empty text.
        QCOMPARE(ResourceMap::named(QStringLiteral("NoSuchMap")).getString(QStringLiteral("x")), QStringLiteral(""));
    }
};

CORVANE_TEST_MAIN(TestPackageFiles)
#include "tst_PackageFiles.moc"
