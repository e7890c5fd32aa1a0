/*
 * Checks how a controller status derives its playing, recording and downloading flags from state
 * codes, which setters raise a notice, and how the record is read from JSON. The slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name once per row, with a new status
 * each time. The JSON slots use the shared read helper, which turns a failed read into a null
 * pointer, so the pointer is verified before it is used.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/ContractTesting.h"

#include "types/LivingItems/ControllerStatus.h"

#include <QTest>

using namespace Corvane;
using Types::LivingItems::ControllerStatus;
using Player = Common::ShadowPlayerState;
using Recorder = Common::ShadowRecorderState;
using Downloader = Common::ShadowDownloaderState;

class TestControllerStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshStatusIsIdle()
    {
        const ControllerStatus status;
        QVERIFY(!status.IsPlayingInProgress());
        QVERIFY(!status.IsRecordingInWait());
        QVERIFY(!status.IsRecordingInProgress());
        QVERIFY(!status.IsDownloadingInProgress());
        // Qt treats a null and an empty string as equal when comparing, so both properties are
        // tested: the id starts empty but not null.
        QVERIFY(!status.ControllerId().isNull());
        QVERIFY(status.ControllerId().isEmpty());
    }

    // The flag holds for the run 201 to 203: connecting and buffering already count as playing,
    // while paused (204) does not.
    void playing_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("stopped") << 200 << false;
        QTest::newRow("connecting") << 201 << true;
        QTest::newRow("buffering") << 202 << true;
        QTest::newRow("playing") << 203 << true;
        QTest::newRow("paused") << 204 << false;
    }

    void playing()
    {
        QFETCH(int, state);
        QFETCH(bool, inProgress);
        ControllerStatus status;
        // The raw number is cast to the enum, so the table pins the numeric codes, which are also
        // what the JSON carries.
        status.setPlayerStateIndex(Player(state));
        QCOMPARE(status.IsPlayingInProgress(), inProgress);
    }

    // Waiting is a part of being in progress: 303 and 304 set both flags, 305 and 306 only the
    // second. Connecting, idling and tagging (301, 302, 307) set neither, so a recorder that is
    // not stopped may still not count as recording.
    void recording_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inWait");
        QTest::addColumn<bool>("inProgress");
        QTest::newRow("stopped") << 300 << false << false;
        QTest::newRow("connecting") << 301 << false << false;
        QTest::newRow("idling") << 302 << false << false;
        QTest::newRow("cut wait") << 303 << true << true;
        QTest::newRow("continuous wait") << 304 << true << true;
        QTest::newRow("cut") << 305 << false << true;
        QTest::newRow("continuous") << 306 << false << true;
        QTest::newRow("tagging") << 307 << false << false;
    }

    void recording()
    {
        QFETCH(int, state);
        QFETCH(bool, inWait);
        QFETCH(bool, inProgress);
        ControllerStatus status;
        status.setRecorderStateIndex(Recorder(state));
        QCOMPARE(status.IsRecordingInWait(), inWait);
        QCOMPARE(status.IsRecordingInProgress(), inProgress);
    }

    void downloading_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("inProgress");
        // Of the codes 400 to 406 only 401 counts as downloading; the number itself serves as the
        // row name.
        for (int state = 400; state <= 406; ++state)
            QTest::newRow(qPrintable(QString::number(state))) << state << (state == 401);
    }

    void downloading()
    {
        QFETCH(int, state);
        QFETCH(bool, inProgress);
        ControllerStatus status;
        status.setDownloaderStateIndex(Downloader(state));
        QCOMPARE(status.IsDownloadingInProgress(), inProgress);
    }

    // Every notifying setter raises once with its own name, also when nothing changes;
    // the two ids and the revision stay silent.
    void notices()
    {
        ControllerStatus status;
        // The log's handler captures the log's own address, so the log must stay alive and in
        // place while setters run.
        Tests::NoticeLog log(status.PropertyChanged);
        status.setControllerId(QStringLiteral("c"));
        status.setAdditionalId(QStringLiteral("a"));
        status.setControllerRevision(3);
        QVERIFY(log.names().isEmpty());

        status.setControllerType(Common::ControllerType::RADIO);
        status.setMediaType(Common::MediaType::AUDIO);
        status.setControllerStateIndex(Common::ControllerState::STARTED);
        status.setControllerStateText(QStringLiteral("CONTROLLER_STARTED"));
        status.setPlayerStateIndex(Player::STOPPED);
        // Sets the same value again on purpose; the setter still raises, which is why the expected
        // list holds PlayerStateIndex twice in a row.
        status.setPlayerStateIndex(Player::STOPPED);
        status.setPlayerStateText(QString());
        status.setRecorderStateIndex(Recorder::RECORDANDCUT);
        status.setRecorderStateText(QString());
        status.setDownloaderStateIndex(Downloader::PAUSED);
        status.setDownloaderStateText(QString());
        status.setDownloaderStateProgress(40);
        const QStringList expected = {"ControllerType",       "MediaType",           "ControllerStateIndex",
                                      "ControllerStateText",  "PlayerStateIndex",    "PlayerStateIndex",
                                      "PlayerStateText",      "RecorderStateIndex",  "RecorderStateText",
                                      "DownloaderStateIndex", "DownloaderStateText", "DownloaderStateProgress"};
        QCOMPARE(log.names(), expected);
        // The silent setters must still store their values, which an empty log alone would not
        // show.
        QCOMPARE(status.ControllerId(), QStringLiteral("c"));
        QCOMPARE(status.ControllerRevision(), 3);
    }

    void readKeepsDefaultsOfAbsentMembers()
    {
        const auto status = Tests::read<ControllerStatus>(R"({"PlayerStateIndex":203})");
        QVERIFY(status);
        QVERIFY(status->IsPlayingInProgress());
        // Members missing from the text keep the values a default-constructed status has.
        QCOMPARE(status->RecorderStateIndex(), Recorder::STOPPED);
        QCOMPARE(status->DownloaderStateIndex(), Downloader::INACTIVE);
    }

    void fieldNamesAreNoMembers()
    {
        // These keys differ from the property names ControllerId and ControllerRevision. They are
        // skipped without an error, so the id stays empty and the revision stays 0.
        const auto status = Tests::read<ControllerStatus>(R"({"controllerId":"x","revision":5})");
        QVERIFY(status);
        QCOMPARE(status->ControllerId(), QStringLiteral(""));
        QCOMPARE(status->ControllerRevision(), 0);
    }

    void nullText()
    {
        const auto status = Tests::read<ControllerStatus>(R"({"PlayerStateText":null})");
        QVERIFY(status);
        QVERIFY(status->PlayerStateText().isNull());
        // A null text is written back as JSON null, not as "", so the difference between null and
        // empty survives a round trip.
        QCOMPARE(Types::Json::serialize(status).value().contains(R"("PlayerStateText":null)"), true);
    }

    void undeclaredStateIsKept()
    {
        // A number is not checked against the declared enum values: 99 is read, kept and can be
        // cast back unchanged.
        const auto status = Tests::read<ControllerStatus>(R"({"ControllerStateIndex":99})");
        QVERIFY(status);
        QCOMPARE(qint32(status->ControllerStateIndex()), 99);
    }

    // Unlike a text, a state has no null form, so null fails the whole read instead of leaving the
    // default.
    void nullStateFails() { QVERIFY(Tests::readFails<ControllerStatus>(R"({"RecorderStateIndex":null})")); }
};

CORVANE_TEST_MAIN(TestControllerStatus)
#include "tst_ControllerStatus.moc"
