/*
 * Pins the literal values of shared constants, so that changing one of them fails a test. The
 * Base64 markers run as a data-driven pair: the _data slot fills rows and the slot of the same
 * name runs once for each row. The other slots take one constant or pair at a time and share no
 * state.
 */
#include "common/CommandConstants.h"
#include "common/CommonConstants.h"
#include "tests/helpers/TestMain.h"

#include <QByteArray>
#include <QTest>
#include <QUuid>

using Corvane::Common::CommandConstants;
using Corvane::Common::CommonConstants;

class TestCommonConstants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The markers in file names are the Base64 forms of their words.
    void fileMarkersEncodeTheirWords_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QByteArray>("word");

        QTest::newRow("mp3") << QString(CommonConstants::MP3_BASE64) << QByteArray("mp3");
        QTest::newRow("aac") << QString(CommonConstants::AAC_BASE64) << QByteArray("aac");
        QTest::newRow("aacp") << QString(CommonConstants::AACP_BASE64) << QByteArray("aacp");
        QTest::newRow("wav") << QString(CommonConstants::WAV_BASE64) << QByteArray("wav");
        QTest::newRow("mp4") << QString(CommonConstants::MP4_BASE64) << QByteArray("mp4");
        QTest::newRow("idling") << QString(CommonConstants::IDLING_BASE64) << QByteArray("idling");
        QTest::newRow("mp3downloading") << QString(CommonConstants::MP3_DOWNLOADING_BASE64)
                                        << QByteArray("mp3downloading");
        QTest::newRow("mp4downloading") << QString(CommonConstants::MP4_DOWNLOADING_BASE64)
                                        << QByteArray("mp4downloading");
        QTest::newRow("id3tagging") << QString(CommonConstants::ID3_TAGGING) << QByteArray("id3tagging");
    }

    void fileMarkersEncodeTheirWords()
    {
        QFETCH(QString, marker);
        QFETCH(QByteArray, word);
        // The word is encoded and compared, instead of decoding the marker, so the standard
        // alphabet and the padding count too. For example "mp3" is three bytes and gives "bXAz"
        // without padding, while the four bytes of "aacp" need two trailing "=" signs.
        QCOMPARE(word.toBase64(), marker.toLatin1());
    }

    void mutexNameEndsInGuid()
    {
        const QString name = CommonConstants::MUTEX_NAME;
        QVERIFY(name.startsWith(QLatin1String("corvane-metro-cs-")));
        // The prefix "corvane-metro-cs-" is 17 characters long, so the GUID begins at index 17. A
        // new prefix needs a new offset here.
        const QString guid = name.mid(17);
        QCOMPARE(guid.size(), 36);
        QVERIFY(!QUuid::fromString(guid).isNull());
        // QUuid writes lower-case digits, so the round trip also rejects a GUID in upper case,
        // which fromString() alone would accept.
        QCOMPARE(QUuid::fromString(guid).toString(QUuid::WithoutBraces), guid);
    }

    // The one command pair this app stores, as a settings key and its value.
    void storedCommandWords()
    {
        QCOMPARE(QString(CommandConstants::AppState), QStringLiteral("appstate"));
        QCOMPARE(QString(CommandConstants::ForegroundAppActive), QStringLiteral("Active"));
    }

    void glyphsAreSingleCharacters()
    {
        const QString play = QString(CommonConstants::PLAY_SYMBOL);
        // One UTF-16 unit is required; a glyph above U+FFFF would take two and fail here.
        QCOMPARE(play.size(), 1);
        QCOMPARE(play.at(0).unicode(), char16_t(0xE768));
    }
};

CORVANE_TEST_MAIN(TestCommonConstants)
#include "tst_CommonConstants.moc"
