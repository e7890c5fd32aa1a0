/*
 * Checks the JSON form and the change notices of the record for a playing track. Title, artist,
 * cover and age each appear under two names in the text but live in one field of the record. The
 * tests cover the full default text, a round trip with every field set, reading when both names
 * are given, and which way of writing a field raises a notice.
 */
#include "tests/helpers/TestMain.h"
#include "tests/types/RecordChecks.h"
#include "types/Base/BroadcastCurrentPlaying.h"

using namespace Corvane::Types::Json;
using Corvane::Types::Base::BroadcastCurrentPlaying;

class TestBroadcastCurrentPlaying : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultIsWrittenWhole()
    {
        // Members are written in byte order of their names, so capitals come before small letters
        // and TYPE before Title. Nothing is left out: unset strings appear as null, while the
        // twinned strings start empty and appear as "".
        QCOMPARE(serialize(BroadcastCurrentPlaying()).value(),
                 QByteArray("{\"Age\":0,\"Artist\":\"\",\"CoverURL\":\"\",\"TYPE\":null,\"Title\":\"\",\"age\":0,"
                            "\"album\":null,\"albumArtist\":null,\"albumArtistUID\":null,\"albumUID\":null,"
                            "\"artist\":\"\",\"artistUID\":null,\"coverURL\":\"\",\"duration\":0,\"fullTitle\":null,"
                            "\"streamUID\":null,\"title\":\"\",\"trackNr\":0,\"trackUID\":null,\"year\":0}"));
    }

    void roundTrip()
    {
        BroadcastCurrentPlaying track;
        track.TYPE = QStringLiteral("17");
        // The quotes here and the non-ASCII letter in the artist make the round trip pass through
        // string escaping and encoding.
        track.setTitle(QStringLiteral("Song \"One\""));
        track.setArtist(QStringLiteral("B\u00e4nd"));
        track.setCoverURL(QStringLiteral("https://img.example/c/1.jpg"));
        track.setAge(12);
        track.album = QStringLiteral("Album");
        track.albumArtist = QStringLiteral("AA");
        track.albumArtistUID = QStringLiteral("aa1");
        track.albumUID = QStringLiteral("al1");
        track.artistUID = QStringLiteral("ar1");
        track.duration = 215;
        track.fullTitle = QStringLiteral("B\u00e4nd - Song");
        track.streamUID = QStringLiteral("s1");
        track.trackNr = 3;
        track.trackUID = QStringLiteral("t1");
        track.year = 1999;
        Corvane::Tests::checkRoundTrip(track);
    }

    void laterMirrorWins()
    {
        // The two names are not duplicates of each other. They are applied in text order, so "b"
        // replaces "a" in the shared field and both names are written back as "b".
        const auto read = deserialize<BroadcastCurrentPlaying>(QByteArrayView("{\"title\":\"a\",\"Title\":\"b\"}"));
        QVERIFY(read.ok());
        QCOMPARE(read.value()->title, QStringLiteral("b"));
        const QByteArray out = serialize(read.value()).value();
        QVERIFY(out.contains("\"Title\":\"b\""));
        QVERIFY(out.contains("\"title\":\"b\""));
    }

    void onlyTheCapitalisedSetterNotifies()
    {
        BroadcastCurrentPlaying track;
        QStringList names;
        track.PropertyChanged.add([&names](const QString& name) { names.append(name); });
        // Assigning the field raises no notice, though Title() sees the new value at once.
        track.title = QStringLiteral("x");
        QCOMPARE(track.Title(), QStringLiteral("x"));
        track.setTitle(QStringLiteral("y"));
        // The setter does not compare old and new, so setting "y" twice gives two Title notices.
        track.setTitle(QStringLiteral("y"));
        track.setAge(1);
        QCOMPARE(track.title, QStringLiteral("y"));
        QCOMPARE(names, QStringList({QStringLiteral("Title"), QStringLiteral("Title"), QStringLiteral("Age")}));
    }
};

CORVANE_TEST_MAIN(TestBroadcastCurrentPlaying)
#include "tst_BroadcastCurrentPlaying.moc"
