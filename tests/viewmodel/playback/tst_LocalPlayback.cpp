/*
 * Drives the playback of recorded files through a real PlayerComponent, with a list of five items
 * as the source and a sink that makes no sound. init() builds the chain for each test from the
 * bottom up: controllers, player, playback states, resource type, backdrop updater and list, and
 * last the LocalPlayback made from them. The tests act on m_local and read the outcome from the
 * units of m_playback, from m_resource and from the stored setting. cleanup() goes the other way
 * and stops playback and controllers before it lets go of the objects. The data-driven tests check
 * choices without starting audio; the last test plays two files.
 */
#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "platform/media/PlayerKeeper.h"
#include "tests/helpers/RecordingPlayerStates.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/playback/LocalPlayback.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ResourcePlaybackType.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

using namespace Corvane;
using Common::MediaType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::RequestType;
using Common::ResourceType;
using Common::ShadowPlayerState;
using Common::UnitLocation;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Playback::PlayerComponent;
using ViewModel::Playback::LocalPlayback;
using ViewModel::Playback::PlaybackStates;
using ViewModel::Playback::ResourcePlaybackType;
using ViewModel::Playback::VellumbarUpdater;
using ViewModel::RecordingTab::LocalItemsModel;

// Initialised before main() runs, so the temporary home is in place before a test asks for a
// folder or a setting. The call is what counts; the string is not read again here.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// listItem() writes this type and the lookup given to LocalPlayback in init() answers to it. With
// two different values the lookup would return null and no list would be found.
constexpr qint32 RadioCut = 1;

// The two words are the broadcastType and placeType that listItem() writes. Change them together,
// or the files made in initTestCase() no longer stand in the folder that belongs to the listed
// items.
QString songsFolder()
{
    return Common::FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual"));
}

// A recorded song of the list: uid, display name and whether it is a video.
std::shared_ptr<Types::Local::BroadcastLocalListItem> listItem(const QString& uid, const QString& name, bool video)
{
    auto item = std::make_shared<Types::Local::BroadcastLocalListItem>();
    // A new item already owns its file object, so it can be filled without making one.
    auto& file = *item->file;
    file.fileType = RadioCut;
    file.fileUID = uid;
    file.displayName = name;
    file.broadcastType = QStringLiteral("radio");
    file.placeType = QStringLiteral("individual");
    // Built from the uid, not from the display name: "u2" gives "u2.mp3", the name initTestCase()
    // gives the file on disk. The two items named "song" therefore stay two files.
    file.fullName = uid + (video ? QStringLiteral(".mp4") : QStringLiteral(".mp3"));
    file.mediaType = video ? QStringLiteral("video") : QStringLiteral("audio");
    file.streamDisplayType = video ? QStringLiteral("MP4") : QStringLiteral("MP3");
    // Comes back in the second detail of the unit, as "Recorded from Station One" or "Downloaded
    // from Station One".
    file.fileTakenFromResource = QStringLiteral("Station One");
    return item;
}

// Shares the file object with the list item, while the previous and next flags belong to the new
// entity. A test can preset the flags without touching the list.
std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> entityOf(const LocalItemsModel::Item& item)
{
    auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
    entity->file = item->file;
    return entity;
}

} // namespace

// Members are destroyed in reverse order of declaration, so m_local goes before the objects it was
// built from and the bus goes last. Keep that order when adding a member.
class TestLocalPlayback : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    Tests::SwitchPeers m_peers;
    // The player gets the address of this object, so it must outlive m_player. It is cleared, not
    // rebuilt, for each test.
    Tests::RecordingPlayerStates m_states;
    ViewModel::ActivePageModel m_page;
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::shared_ptr<PlayerComponent> m_player;
    std::unique_ptr<PlaybackStates> m_playback;
    std::unique_ptr<ResourcePlaybackType> m_resource;
    std::unique_ptr<VellumbarUpdater> m_vellumbar;
    std::unique_ptr<LocalItemsModel> m_list;
    std::unique_ptr<LocalPlayback> m_local;

    // first (audio), clip (video), song, song (two files of one name), last (audio).
    void fillList()
    {
        // A new model for each test, so the rows previousNextFlags() removes are back for the next
        // one.
        m_list = std::make_unique<LocalItemsModel>();
        const QList<std::tuple<QString, QString, bool>> files{{QStringLiteral("u0"), QStringLiteral("first"), false},
                                                              {QStringLiteral("u1"), QStringLiteral("clip"), true},
                                                              {QStringLiteral("u2"), QStringLiteral("song"), false},
                                                              {QStringLiteral("u3"), QStringLiteral("song"), false},
                                                              {QStringLiteral("u4"), QStringLiteral("last"), false}};
        // rowCount() grows with each insert, so the files are appended in the order above: u0 at
        // row 0 and u4 at row 4. The expected neighbours in nextAndPrevious_data() depend on it.
        for (const auto& [uid, name, video] : files)
            m_list->Insert(m_list->rowCount(), listItem(uid, name, video));
    }

    // Returns the list's own pointer, which previousNextFlags() compares by identity, or null when
    // no file has the uid. Callers must check for null before they pass the result to entityOf().
    LocalItemsModel::Item itemOf(const QString& uid) const
    {
        for (const auto& item : m_list->ItemList()) {
            if (item->file->fileUID == uid)
                return item;
        }
        return nullptr;
    }

    static void drainQueuedWork()
    {
        // Handling one event can queue another, so several passes are made. They take only what is
        // pending and do not wait for work still running on other threads.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // The status updater's part: the playing unit shows the player's state.
    void showPlaying()
    {
        // IsLocalPlaying() looks at the playing unit, so the unit must already hold a local file
        // when this is called; the state alone is not enough.
        m_playback->PlayingUnit()->UnitStatus()->setPlayerStateIndex(ShadowPlayerState::PLAYING);
        QVERIFY(m_playback->IsLocalPlaying());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps GSettings in memory, away from the user's real settings. It has to be set before
        // GSettings is first used, because the backend is chosen once per process.
        qputenv("GSETTINGS_BACKEND", "memory");
        // fakesink throws the sound away, so no audio device is needed. With sync=true it still
        // keeps to the clock; without it a 30 second file would be through almost at once and
        // PLAYING could be missed.
        QVERIFY(Platform::PlayerKeeper::Instance().setSettings({QByteArrayLiteral("fakesink sync=true")}));
        QVERIFY(m_bus.start());
        QString error;
        // A skip here skips every test of the class. Peers that cannot start are reported as a
        // skip, whereas a bus that does not start is a failure.
        if (!m_peers.start(&error, false))
            QSKIP(qPrintable(error));
        // u1 is left out because it is the video and no test starts it. Thirty seconds is long
        // enough that a file does not end by itself while a test looks at it.
        for (const QString& uid :
             {QStringLiteral("u0"), QStringLiteral("u2"), QStringLiteral("u3"), QStringLiteral("u4")})
            QVERIFY(Tests::AudioFixtures::makeMp3At(QDir(songsFolder()).filePath(uid + QStringLiteral(".mp3")), 30.0));
    }

    void init()
    {
        // The player is built on the controllers, so they must be there first.
        m_controllers = m_peers.controllers();
        m_states.clear();
        m_player = std::make_shared<PlayerComponent>(m_peers.session, m_peers.request, *m_controllers, &m_states);
        m_playback = std::make_unique<PlaybackStates>();
        m_resource = std::make_unique<ResourcePlaybackType>();
        m_vellumbar = std::make_unique<VellumbarUpdater>(m_page);
        fillList();
        // The lookup reads m_list when it is called and gives null for a type other than RadioCut.
        // The two null arguments mean these tests run without those collaborators.
        m_local = std::make_unique<LocalPlayback>(
            *m_resource, *m_playback, nullptr, nullptr,
            [this](qint32 type) { return type == RadioCut ? m_list.get() : nullptr; }, *m_vellumbar, *m_player);
    }

    void cleanup()
    {
        // The stop is awaited while player and controllers still exist; only then are the
        // controllers stopped and the objects released.
        Tests::awaitTask(
            m_player->SwitchThePlayback(PlaybackType::UNKNOWN, PlaybackCommand::STOP, nullptr, nullptr, nullptr));
        Tests::awaitTask(m_controllers->StopAllControllers());
        // LocalPlayback was built with this player, so it goes first. The player is deactivated
        // before the fixture drops its pointer, as queued updates may still arrive afterwards.
        m_local.reset();
        m_player->deactivate();
        m_player.reset();
        // Updates of the controls still queued find the component gone and end.
        drainQueuedWork();
    }

    // Next and previous pick from the list the file stands in, by its unique id; the footer
    // plays audio only, the single page any file; only repeat-all wraps, and only forwards.
    void nextAndPrevious_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("next");
        // 0 is no repeat, 1 repeats one file and 2 repeats all. playPage chooses the unit as well:
        // true works on the header, false on the footer.
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("playPage");
        QTest::addColumn<QString>("expected");

        // From row 0 the next row is u1, a video, so the footer goes on to row 2. The row below
        // asks the same with playPage set and stops at u1.
        QTest::newRow("next on the footer skips a video") << "u0" << true << 0 << false << "u2";
        QTest::newRow("next on the single page takes the video") << "u0" << true << 0 << true << "u1";
        QTest::newRow("previous on the footer skips a video") << "u2" << false << 0 << false << "u0";
        QTest::newRow("previous on the single page takes the video") << "u2" << false << 0 << true << "u1";
        QTest::newRow("previous from the first file stays, also with repeat all")
            << "u0" << false << 2 << false << "u0";
        QTest::newRow("next from the last file stays without repeat") << "u4" << true << 0 << false << "u4";
        QTest::newRow("next from the last file stays with repeat one") << "u4" << true << 1 << false << "u4";
        QTest::newRow("next from the last file wraps to the first with repeat all")
            << "u4" << true << 2 << false << "u0";
        // u2 and u3 are both named "song". A search by name from u3 would stop at row 2, so
        // previous would give u0 instead of u2 and next would give u3 instead of u4.
        QTest::newRow("the second of two equal names goes back to the first") << "u3" << false << 0 << false << "u2";
        QTest::newRow("the second of two equal names goes on to the last") << "u3" << true << 0 << false << "u4";
        QTest::newRow("the first of two equal names goes on to the second") << "u2" << true << 0 << false << "u3";
    }

    void nextAndPrevious()
    {
        QFETCH(QString, from);
        QFETCH(bool, next);
        QFETCH(int, repeat);
        QFETCH(bool, playPage);
        QFETCH(QString, expected);

        // The repeat mode belongs to the player and is not an argument of the navigation call, so
        // it must be set first.
        m_player->SetRepeatState(repeat);
        const auto location = playPage ? UnitLocation::HEADER : UnitLocation::FOOTER;
        auto entity = entityOf(itemOf(from));
        // Puts the starting file into the unit that is read at the end. In the rows where the file
        // stays, the expected uid is the one set here.
        m_local->SetUnitData(entity, location);
        Tests::awaitTask(m_local->LocalNextPreviouse(
            entity, next ? RequestType::NAVIGATE_NEXT : RequestType::NAVIGATE_PREVIOUS, playPage, false));

        // Must be the unit of the location chosen above, since the other one was never filled.
        const auto* unit = playPage ? m_playback->HeaderUnit() : m_playback->FooterUnit();
        QCOMPARE(unit->ItemUid(), expected);
        // Without an immediate start nothing is sent to the player.
        QVERIFY(m_playback->PlayingUnit()->IsClear());
        QCOMPARE(m_resource->PlaybackResourceType(), ResourceType::UNKNOWN);
    }

    // Both flags come from where the file stands in its list now, also when they were set before.
    void previousNextFlags_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("removeOthers");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("nextFlag");

        QTest::newRow("a middle file has both") << "u2" << false << true << true;
        QTest::newRow("the first file has only next") << "u0" << false << false << true;
        QTest::newRow("the last file has only previous") << "u4" << false << true << false;
        QTest::newRow("a file left alone in the list has neither") << "u2" << true << false << false;
        QTest::newRow("a file no longer in the list has neither") << "gone" << false << false << false;
    }

    void previousNextFlags()
    {
        QFETCH(QString, uid);
        QFETCH(bool, removeOthers);
        QFETCH(bool, previous);
        QFETCH(bool, nextFlag);

        auto item = itemOf(uid);
        // "gone" is in no row, so itemOf() gives null and an item outside the list is made for it.
        if (!item)
            item = listItem(uid, QStringLiteral("gone"), false);
        if (removeOthers) {
            // Goes from the last row to the first, so a removal does not shift the rows still to
            // be visited. For u2 the rows 4, 3, 1 and 0 go and one row is left.
            for (int row = m_list->rowCount() - 1; row >= 0; --row) {
                if (m_list->ItemList().at(row) != item)
                    m_list->RemoveAt(row);
            }
        }
        auto entity = entityOf(item);
        // Both start as true, so a row that expects false passes only if SetUnitData() writes the
        // flag and does not just leave it alone.
        entity->isPreviousEnabled = true;
        entity->isNextEnabled = true;
        m_local->SetUnitData(entity, UnitLocation::FOOTER);
        // The flags are written back into the entity that was passed in as well as into the footer
        // unit, and both must agree.
        QCOMPARE(entity->isPreviousEnabled, previous);
        QCOMPARE(entity->isNextEnabled, nextFlag);
        QCOMPARE(m_playback->FooterUnit()->IsPreviousEnabled(), previous);
        QCOMPARE(m_playback->FooterUnit()->IsNextEnabled(), nextFlag);
    }

    // What a file's unit says about where it came from.
    void fillNamesTheSource_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<MediaType>("media");
        QTest::addColumn<QString>("detail2");

        // Both files name the same station, so only the media type decides between "Downloaded"
        // and "Recorded".
        QTest::newRow("a video was downloaded") << "u1" << MediaType::VIDEO << "Downloaded from Station One";
        QTest::newRow("an audio file was recorded") << "u0" << MediaType::AUDIO << "Recorded from Station One";
    }

    void fillNamesTheSource()
    {
        QFETCH(QString, uid);
        QFETCH(MediaType, media);
        QFETCH(QString, detail2);

        m_local->SetUnitData(entityOf(itemOf(uid)), UnitLocation::HEADER);
        const auto* header = m_playback->HeaderUnit();
        QCOMPARE(header->MediaContentType(), media);
        QCOMPARE(header->UnitDetail2(), detail2);
        QCOMPARE(header->ItemUid(), uid);
        // A filled unit still reports -1, the value a new unit starts with, so no length is known
        // at this point.
        QCOMPARE(header->EstimatedTime(), -1);
        QVERIFY(!header->IsClear());
    }

    // Next on the footer while a file plays stops it and plays the next audio file; the setting
    // holds the file that plays and the resource is the local one.
    void nextStartsTheNextFileInThePlayer()
    {
        auto entity = entityOf(itemOf(QStringLiteral("u0")));
        Tests::awaitTask(m_local->ContextPlayClick(entity));
        // The finished click does not mean that the player has reached PLAYING; the state arrives
        // through the event loop, so it is polled for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 10000);
        QVERIFY(m_playback->IsFooterVisible());
        QCOMPARE(m_resource->PlaybackResourceType(), ResourceType::LOCAL);
        QVERIFY(Common::ApplicationSettings::LocalSingleFileEntity().contains(QStringLiteral("u0")));
        // No status updater runs in this fixture, so the state is put into the unit by hand.
        // Otherwise the next step would not meet a unit that counts as playing.
        showPlaying();

        // The entity is still that of u0, and the footer skips the video u1, so u2 follows. The
        // last argument asks for an immediate start, which nextAndPrevious() leaves out.
        Tests::awaitTask(m_local->LocalNextPreviouse(entity, RequestType::NAVIGATE_NEXT, false, true));
        QCOMPARE(m_playback->PlayingUnit()->ItemUid(), QStringLiteral("u2"));
        QCOMPARE(m_playback->FooterUnit()->ItemUid(), QStringLiteral("u2"));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::PLAYING, 10000);
        QVERIFY(Common::ApplicationSettings::LocalSingleFileEntity().contains(QStringLiteral("u2")));
        // While the footer is shown, the list keeps this margin free at its bottom.
        QCOMPARE(m_playback->ListMargin().bottom(), PlaybackStates::FooterMargin);

        // The footer's button on the file that plays stops it; the footer stays.
        showPlaying();
        Tests::awaitTask(m_local->FooterPlayPauseStopButtonClick(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->CurrentPlaybackState(), ShadowPlayerState::STOPPED, 10000);
        QVERIFY(m_playback->PlayingUnit()->IsClear());
        QVERIFY(m_playback->IsFooterVisible());
        QCOMPARE(Common::ApplicationSettings::LocalSingleFileEntity(), QString());
    }
};

CORVANE_TEST_MAIN(TestLocalPlayback)
#include "tst_LocalPlayback.moc"
