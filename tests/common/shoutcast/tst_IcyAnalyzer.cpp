/*
 * Checks how the response header and the StreamTitle metadata of a radio stream become numbers,
 * names and a status, and how a dated name for continuous saving is built. Rows hold raw text and
 * the expected result, and each getter reads that text on its own. Missing fields give 0, empty
 * text or a placeholder name. The dated names depend on process-wide state, namely the TZ
 * variable, the current Clock and the default QLocale, so initTestCase() fixes the zone and
 * cleanup() resets the other two.
 */
#include "common/shoutcast/IcyAnalyzer.h"
#include "platform/core/Clock.h"
#include "tests/helpers/TestMain.h"

#include <QLocale>
#include <QTest>

#include <ctime>
#include <stdexcept>

using Corvane::Common::IcyAnalyzer::IcyAnalyzer;
using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;

namespace {

// A metadata block as the reader decodes it: filled up with NUL to a multiple of 16.
QString block(const QString& text)
{
    // Rounds up to the next multiple of 16: the 20 characters of StreamTitle='A - B'; become 32,
    // with 12 NULs behind. A length that is already a multiple gets no padding, so empty text
    // stays empty.
    const qsizetype padded = (text.size() + 15) / 16 * 16;
    return text + QString(padded - text.size(), QChar(u'\0'));
}

// The station name holds a colon of its own, so its value must be split off at the first colon of
// the line. Some fields have a blank after the colon and some have none.
const char* const IcecastHeader = "HTTP/1.0 200 OK\r\n"
                                  "Server: Icecast 2.4.4\r\n"
                                  "Connection: Close\r\n"
                                  "Date: Mon, 21 Dec 2026 17:27:41 GMT\r\n"
                                  "Content-Type: audio/mpeg\r\n"
                                  "Cache-Control: no-cache, no-store\r\n"
                                  "Expires: Mon, 26 Jul 1997 05:00:00 GMT\r\n"
                                  "Pragma: no-cache\r\n"
                                  "icy-br:128\r\n"
                                  "ice-audio-info: bitrate=128\r\n"
                                  "icy-genre:Jazz\r\n"
                                  "icy-name:Radio: The Hits\r\n"
                                  "icy-pub:0\r\n"
                                  "icy-metaint:16000\r\n"
                                  "\r\n";

// The notice lines bring markup and a URL with colons ahead of the real fields, and the station
// name has a colon and a slash to be cleaned away.
const char* const IcyHeader =
    "ICY 200 OK\r\n"
    "icy-notice1:<BR>This stream requires <a href=\"http://player.example.invalid\">a player</a><BR>\r\n"
    "icy-notice2:Stream server/posix(linux x64) v2.6<BR>\r\n"
    "icy-name:Jazz: 24/7\r\n"
    "icy-genre:Jazz, Smooth\r\n"
    "icy-url:http://radio.example.invalid:8000/\r\n"
    "content-type:audio/aacp\r\n"
    "icy-pub:1\r\n"
    "icy-metaint:8192\r\n"
    "icy-br:64\r\n"
    "\r\n";

} // namespace

class TestIcyAnalyzer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Local time of the continuous names: a zone without daylight saving, 9 hours east.
        qputenv("TZ", "Asia/Tokyo");
        // Makes the C library take up the new TZ value before a local time is worked out.
        tzset();
    }

    void cleanup()
    {
        // continuousName() registers a FixedClock that lives on its stack, so the pointer must be
        // gone before the next row runs.
        Clock::setCurrent(nullptr);
        // The culture loop ends with its last locale still set, or with an earlier one when a
        // comparison fails and returns from the test.
        QLocale::setDefault(QLocale::c());
    }

    void headerFields_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<quint32>("metaint");
        QTest::addColumn<quint32>("bitrate");
        QTest::addColumn<QString>("streamType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("genre");

        // icy-br is given in kbit/s and comes back in bit/s, 128 as 128000. The colon inside the
        // name is dropped.
        QTest::newRow("icecast2") << IcecastHeader << 16000u << 128000u << "audio/mpeg"
                                  << "Radio The Hits"
                                  << "Jazz";
        // The slash goes as well as the colon, so 24/7 becomes 247, while the genre keeps its
        // comma.
        QTest::newRow("icy status line") << IcyHeader << 8192u << 64000u << "audio/aacp"
                                         << "Jazz 247"
                                         << "Jazz, Smooth";
        QTest::newRow("no fields") << "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n"
                                   << 0u << 0u << ""
                                   << "undefined_name"
                                   << "undefined_ganre";
        // A field counts only when its whole name opens a line. x-icy-br-max, icy-name-old and the
        // Content-Type inside the Access-Control value must not be taken, and x-icy-genre alone
        // leaves the genre undefined.
        QTest::newRow("names inside other names")
            << "HTTP/1.0 200 OK\r\nx-icy-br-max: 320\r\nicy-br: 128\r\nx-icy-metaint-hint: 4\r\nicy-metaint: 16000\r\n"
               "Access-Control-Allow-Headers: Origin, Content-Type, Icy-MetaData\r\nContent-Type: audio/mpeg\r\n"
               "icy-name-old: Old\r\nicy-name: New\r\nx-icy-genre: Pop\r\n\r\n"
            << 16000u << 128000u << "audio/mpeg"
            << "New"
            << "undefined_ganre";
        QTest::newRow("only longer names") << "ICY 200 OK\r\nx-icy-br-max: 320\r\nx-content-type: audio/x\r\n\r\n"
                                           << 0u << 0u << ""
                                           << "undefined_name"
                                           << "undefined_ganre";
        // Field names match in any case, unlike the OK of the status line.
        QTest::newRow("any letter case")
            << "ICY 200 OK\r\nICY-METAINT: 8192\r\nIcy-Br: 96\r\nContent-type: audio/mpeg\r\n"
               "ICY-NAME: Loud\r\nIcy-Genre: Rock\r\n\r\n"
            << 8192u << 96000u << "audio/mpeg"
            << "Loud"
            << "Rock";
        // A field without a value is treated as absent, and blanks after the colon are not a
        // value.
        QTest::newRow("empty values")
            << "ICY 200 OK\r\nicy-metaint:\r\nicy-br: \r\nContent-Type:\r\nicy-name:\r\nicy-genre:  \r\n\r\n"
            << 0u << 0u << ""
            << "undefined_name"
            << "undefined_ganre";
        // A negative rate gives 0 instead of wrapping round to a large unsigned number.
        QTest::newRow("not numbers") << "ICY 200 OK\r\nicy-metaint: abc\r\nicy-br: -128\r\n\r\n"
                                     << 0u << 0u << ""
                                     << "undefined_name"
                                     << "undefined_ganre";
        // Reading takes an optional plus sign and stops at the first character that is not a
        // digit.
        QTest::newRow("first number of a list") << "ICY 200 OK\r\nicy-br: 128,128\r\nicy-metaint: +16000 bytes\r\n\r\n"
                                                << 16000u << 128000u << ""
                                                << "undefined_name"
                                                << "undefined_ganre";
        // 4294967295 is the top of quint32. For the bit rate it is the product that must fit, and
        // 4294967 * 1000 = 4294967000 still does.
        QTest::newRow("largest numbers") << "ICY 200 OK\r\nicy-metaint: 4294967295\r\nicy-br: 4294967\r\n\r\n"
                                         << 4294967295u << 4294967000u << ""
                                         << "undefined_name"
                                         << "undefined_ganre";
        // One step further, neither 4294967296 nor 4294968 * 1000 = 4294968000 fits. Both give 0,
        // not a wrapped number.
        QTest::newRow("beyond 32 bits") << "ICY 200 OK\r\nicy-metaint: 4294967296\r\nicy-br: 4294968\r\n\r\n"
                                        << 0u << 0u << ""
                                        << "undefined_name"
                                        << "undefined_ganre";
        QTest::newRow("bare line feeds") << "ICY 200 OK\nicy-metaint:8192\nicy-br:128\ncontent-type: audio/mpeg\n\n"
                                         << 8192u << 128000u << "audio/mpeg"
                                         << "undefined_name"
                                         << "undefined_ganre";
        // Slashes and the dots of the path steps are removed before the name is used; a genre of
        // dots alone leaves nothing and counts as missing.
        QTest::newRow("paths in names") << "ICY 200 OK\r\nicy-name: ../../etc/passwd\r\nicy-genre: ..\r\n\r\n"
                                        << 0u << 0u << ""
                                        << "etcpasswd"
                                        << "undefined_ganre";
    }

    void headerFields()
    {
        QFETCH(QString, header);
        const IcyAnalyzer icy;
        QTEST(icy.GetIcyMetaint(header), "metaint");
        QTEST(icy.GetIcyBitrate(header), "bitrate");
        QTEST(icy.GetIcyStreamType(header), "streamType");
        QTEST(icy.GetIcyStreamName(header), "name");
        QTEST(icy.GetIcyGenre(header), "genre");
    }

    void okStatus_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("ok");

        QTest::newRow("icy") << IcyHeader << true;
        QTest::newRow("http") << IcecastHeader << true;
        // The OK is matched in upper case only.
        QTest::newRow("lower case") << "HTTP/1.1 200 ok\r\n\r\n" << false;
        // The station name contains 200 OK, but only the status line may decide.
        QTest::newRow("not found") << "HTTP/1.0 404 Not Found\r\nicy-name: 200 OK FM\r\n\r\n" << false;
        QTest::newRow("unavailable") << "ICY 401 Service Unavailable\r\n\r\n" << false;
        // Empty text is simply not OK, whereas null text throws.
        QTest::newRow("empty") << "" << false;
    }

    void okStatus()
    {
        QFETCH(QString, header);
        QTEST(IcyAnalyzer().CheckIcyHeadersOkStatus(header), "ok");
    }

    // Titles can hold quotes and semicolons without escaping, so the end is not obvious. Together
    // the rows ask for the first quote and semicolon followed by StreamUrl=, failing that a quote
    // and semicolon, and failing that the end of the text without padding or a last quote.
    void streamTitle_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("title");

        QTest::newRow("with url") << block("StreamTitle='Artist - Song';StreamUrl='';") << "Artist - Song";
        QTest::newRow("empty title") << "StreamTitle='';StreamUrl='';"
                                     << "";
        QTest::newRow("without url") << block("StreamTitle='Artist - Song';") << "Artist - Song";
        QTest::newRow("only padding") << QString(32, QChar(u'\0')) << "";
        QTest::newRow("empty text") << ""
                                    << "";
        QTest::newRow("apostrophes") << block("StreamTitle='Guns N' Roses - Don't Cry';StreamUrl='';")
                                     << "Guns N' Roses - Don't Cry";
        QTest::newRow("apostrophes and semicolon")
            << block("StreamTitle='Guns N' Roses - Don't Cry; Live';") << "Guns N' Roses - Don't Cry; Live";
        QTest::newRow("semicolons") << block(
            "StreamTitle='Earth; Wind & Fire - Let's Groove';StreamUrl='http://x.invalid/a;b';")
                                    << "Earth; Wind & Fire - Let's Groove";
        // Stopping at the first quote and semicolon would give only Rock.
        QTest::newRow("quote and semicolon inside")
            << block("StreamTitle='Rock';n Roll - Band';StreamUrl='';") << "Rock';n Roll - Band";
        // There is no StreamUrl here, and the bytes behind the end are not NUL, so cutting off
        // padding would not be enough.
        QTest::newRow("junk after the end") << block("StreamTitle='A - B';\x01\x7f@@junk") << "A - B";
        // Remains of a longer text follow the real end and hold a second StreamUrl. Ending at the
        // last one would pull ong Title into the name.
        QTest::newRow("stale fields after the end")
            << block("StreamTitle='Short';StreamUrl='';ong Title';StreamUrl='';") << "Short";
        // Nothing closes the title, so everything up to the NUL padding is taken.
        QTest::newRow("no end") << block("StreamTitle='A - B") << "A - B";
        QTest::newRow("quote without semicolon") << block("StreamTitle='A - B'") << "A - B";
        QTest::newRow("cut inside the url") << "StreamTitle='A - B';StreamUrl='http://x"
                                            << "A - B";
        QTest::newRow("other field first") << block("adw_ad='true';StreamTitle='A - B';") << "A - B";
        QTest::newRow("no title field") << block("StreamUrl='x';") << "";
    }

    void streamTitle()
    {
        QFETCH(QString, metadata);
        const QString title = IcyAnalyzer().GetIcyTegChangeName(metadata);
        QTEST(title, "title");
        // Comparing QStrings treats null and empty as equal, so this needs a check of its own.
        // Handed back to this method, null text would throw where empty text does not.
        QVERIFY(!title.isNull());
    }

    void clearedTag()
    {
        const IcyAnalyzer icy;
        QCOMPARE(icy.GetClearedIcyTag("StreamTitle='A - B';StreamUrl='x';"),
                 QStringLiteral("StreamTitle='A - B';StreamUrl='';"));
        // Text without a StreamUrl field, or ending right behind its equals sign, gives
        // out_of_range. Null text gives invalid_argument instead.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, icy.GetClearedIcyTag(""));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, icy.GetClearedIcyTag(";StreamUrl="));
    }

    void artistAndTitleNames_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<QString>("name");

        QTest::newRow("without url") << "StreamTitle='A - B';"
                                     << "A - B";
        QTest::newRow("with url") << "StreamTitle='A - B';StreamUrl='x';"
                                  << "A - B";
        QTest::newRow("padded") << block("StreamTitle='A - B';") << "A - B";
        QTest::newRow("empty") << ""
                               << "Unknown";
        // Null is accepted here and treated like empty text, while GetIcyTegChangeName throws for
        // it.
        QTest::newRow("null") << QString() << "Unknown";
    }

    void artistAndTitleNames()
    {
        QFETCH(QString, metadata);
        const IcyAnalyzer icy;
        // Both methods return the whole title; it is not split at the dash into artist and song.
        QTEST(icy.GetIcyArtistName(metadata), "name");
        QTEST(icy.GetIcyTitleName(metadata), "name");
    }

    void continuousName_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("name");

        const QDateTime afternoon(QDate(2026, 12, 19), QTime(5, 5, 9), Qt::UTC); // 14:05:09 local
        QTest::newRow("afternoon") << "Jazz: 24/7" << afternoon << "Jazz 247_19_12_2026_14-05-09";
        // 15:30 UTC is 00:30 nine hours east, so the date must come from local time too: the 20th,
        // not the 19th.
        QTest::newRow("next local day") << "Night" << QDateTime(QDate(2026, 12, 19), QTime(15, 30, 0), Qt::UTC)
                                        << "Night_20_12_2026_00-30-00";
        QTest::newRow("path in the name") << "../../x" << afternoon << "x_19_12_2026_14-05-09";
        // Cleaning leaves nothing of the name, so it gets the same placeholder as a header without
        // icy-name.
        QTest::newRow("nothing usable") << ".." << afternoon << "undefined_name_19_12_2026_14-05-09";
    }

    void continuousName()
    {
        QFETCH(QString, station);
        QFETCH(QDateTime, utc);
        QFETCH(QString, name);

        FixedClock clock(utc);
        // Has to be in place before a name is asked for. Only a pointer is handed over, so the
        // clock must outlive the loop.
        Clock::setCurrent(&clock);
        const IcyAnalyzer icy;
        // The user's culture changes nothing: no dotted dates, no other digits, no AM/PM.
        for (const QLocale& culture :
             {QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt),
              QLocale(QLocale::English, QLocale::UnitedStates)}) {
            QLocale::setDefault(culture);
            QCOMPARE(icy.GetIcyNameForContinueSaving(station), name);
        }
    }

    void nullTextIsCallersError()
    {
        // Null stands for no text at all and is kept apart from empty text, for which
        // CheckIcyHeadersOkStatus gives false and GetClearedIcyTag throws another type.
        const IcyAnalyzer icy;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.GetIcyMetaint(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.GetIcyStreamName(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.CheckIcyHeadersOkStatus(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.GetIcyTegChangeName(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.GetClearedIcyTag(QString()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, icy.GetIcyNameForContinueSaving(QString()));
    }
};

// The test class is declared in a .cpp file, so the moc output is included below, where the whole
// class is visible.
CORVANE_TEST_MAIN(TestIcyAnalyzer)
#include "tst_IcyAnalyzer.moc"
