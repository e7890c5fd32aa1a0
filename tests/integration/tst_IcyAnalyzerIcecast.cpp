/*
 * Checks the ICY header and title parsing against the bytes of a running server instead of canned
 * text. One server is started for the whole class with known options; the tests fetch its raw
 * answer or a metadata block and compare the parsed values with what was set.
 */
#include "common/shoutcast/IcyAnalyzer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/IcecastServer.h"

#include <QTest>

#include <memory>

using Corvane::Common::IcyAnalyzer::IcyAnalyzer;
using Corvane::Tests::IcecastServer;

// What a real icecast2 server fed by ezstream sends, read the way the stream reader reads it.
class TestIcyAnalyzerIcecast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        IcecastServer::Options options;
        // The colon is there on purpose: the parsed name is expected without it, while the comma
        // in the genre has to survive.
        options.streamName = QStringLiteral("Radio: The Hits");
        options.genre = QStringLiteral("Jazz, Smooth");
        options.bitrateKbps = 128;
        m_server = std::make_unique<IcecastServer>(options);
        QString error;
        QVERIFY2(m_server->start(&error), qPrintable(error));
    }

    // After a skipped start the pointer is still empty, and resetting it does nothing.
    void cleanupTestCase() { m_server.reset(); }

    void answerHeader()
    {
        QString error;
        const QByteArray raw = m_server->readAnswerHeader(&error);
        QVERIFY2(!raw.isEmpty(), qPrintable(error));
        // Latin-1 turns each byte into one character, so no byte of the header is lost or merged.
        const QString header = QString::fromLatin1(raw);

        const IcyAnalyzer icy;
        QVERIFY(icy.CheckIcyHeadersOkStatus(header));
        QCOMPARE(icy.GetIcyMetaint(header), 16000u);
        // The option is in kbit/s and the parsed value in bit/s: 128 becomes 128000.
        QCOMPARE(icy.GetIcyBitrate(header), 128000u);
        QCOMPARE(icy.GetIcyStreamType(header), QStringLiteral("audio/mpeg"));
        QCOMPARE(icy.GetIcyStreamName(header), QStringLiteral("Radio The Hits"));
        QCOMPARE(icy.GetIcyGenre(header), QStringLiteral("Jazz, Smooth"));
    }

    void streamTitle_data()
    {
        QTest::addColumn<QString>("song");

        QTest::newRow("plain") << "Artist - Song";
        QTest::newRow("apostrophes") << "Guns N' Roses - Don't Cry";
        QTest::newRow("semicolon") << "Earth; Wind & Fire - Let's Groove";
    }

    void streamTitle()
    {
        QFETCH(QString, song);
        QString error;
        QVERIFY2(m_server->setTitle(song, &error), qPrintable(error));
        const QByteArray block = m_server->readMetadataBlock(song.toLatin1(), &error);
        QVERIFY2(!block.isEmpty(), qPrintable(error));
        // The title is sent between apostrophes and closed by a semicolon, so neither character
        // alone may end it: "Guns N' Roses - Don't Cry" has to come back whole.
        QCOMPARE(IcyAnalyzer().GetIcyTegChangeName(QString::fromLatin1(block)), song);
    }

private:
    std::unique_ptr<IcecastServer> m_server;
};

CORVANE_TEST_MAIN(TestIcyAnalyzerIcecast)
#include "tst_IcyAnalyzerIcecast.moc"
