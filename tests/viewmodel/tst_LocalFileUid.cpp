/*
 * Checks that the uid of a local file is its place, a slash and its full name, and that one such
 * entity survives being stored in the settings as JSON text. The stored text is shared by the
 * tests, so each test that reads it writes it first and none depends on the order. Text that
 * cannot be read gives null.
 */
#include "common/json/ObjectConverter.h"
#include "common/settings/ApplicationSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/LocalFileUid.h"

#include <QTest>

using namespace Corvane;
using Common::ApplicationSettings;
using ViewModel::LocalFileUid;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Fills file without creating it, so the entity's constructor must have done that. The display
// name is set to the full name.
LocalFileUid::Entity entity(const QString& place, const QString& fullName, const QString& fileUid)
{
    auto made = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    made->file->placeType = place;
    made->file->fullName = fullName;
    made->file->displayName = fullName;
    made->file->fileUID = fileUid;
    return made;
}

} // namespace

class TestLocalFileUid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void uidOfAFile_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("fileUid");
        QTest::addColumn<QString>("uid");
        QTest::newRow("place and full name") << QStringLiteral("radio") << QStringLiteral("Song.mp3")
                                             << QStringLiteral("Song") << QStringLiteral("radio/Song.mp3");
        QTest::newRow("the same name in another place differs")
            << QStringLiteral("podcast") << QStringLiteral("Song.mp3") << QStringLiteral("Song")
            << QStringLiteral("podcast/Song.mp3");
        // Without a full name there is nothing to build from, so "given" is returned and not
        // "radio/".
        QTest::newRow("no full name keeps the uid it carries")
            << QStringLiteral("radio") << QString() << QStringLiteral("given") << QStringLiteral("given");
    }

    void uidOfAFile()
    {
        QFETCH(QString, place);
        QFETCH(QString, fullName);
        QFETCH(QString, fileUid);
        QFETCH(QString, uid);
        QCOMPARE(LocalFileUid::UidOf(*entity(place, fullName, fileUid)), uid);
    }

    void aStoredEntityReadsBack()
    {
        LocalFileUid::StoreEntity(
            entity(QStringLiteral("radio"), QStringLiteral("Song.mp3"), QStringLiteral("radio/Song.mp3")));
        const auto read = LocalFileUid::ReadStoredEntity();
        QVERIFY(read);
        QCOMPARE(read->file->fileUID, QStringLiteral("radio/Song.mp3"));
        QCOMPARE(read->file->fullName, QStringLiteral("Song.mp3"));
    }

    // Stored before the place was part of the uid: the display name was the uid.
    void anEntityStoredBeforeStaysReadable()
    {
        // Written straight to the settings, past StoreEntity, so that the old uid "Song" is what
        // gets read. Reading rebuilds it from place and full name as "radio/Song.mp3".
        ApplicationSettings::SetLocalSingleFileEntity(Common::ObjectConverter::Serialize(
            entity(QStringLiteral("radio"), QStringLiteral("Song.mp3"), QStringLiteral("Song"))));
        const auto read = LocalFileUid::ReadStoredEntity();
        QVERIFY(read);
        QCOMPARE(read->file->fileUID, QStringLiteral("radio/Song.mp3"));
        QCOMPARE(read->file->displayName, QStringLiteral("Song.mp3"));
    }

    void nothingStoredReadsAsNone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("not JSON") << QStringLiteral("{not json");
    }

    void nothingStoredReadsAsNone()
    {
        QFETCH(QString, stored);
        ApplicationSettings::SetLocalSingleFileEntity(stored);
        QVERIFY(!LocalFileUid::ReadStoredEntity());
        // Storing null clears the setting. The row with broken text shows this best, as other text
        // was there before.
        LocalFileUid::StoreEntity(nullptr);
        QCOMPARE(ApplicationSettings::LocalSingleFileEntity(), QStringLiteral(""));
    }
};

CORVANE_TEST_MAIN(TestLocalFileUid)

#include "tst_LocalFileUid.moc"
