#include "common/tags/ID3Helper.h"
#include "platform/net/HttpClient.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Id3Dump.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::TagsHelper::ID3Helper;
using Corvane::Common::TagsHelper::ID3Items;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::Id3Dump;
using Corvane::Tests::AudioFixtures;

namespace {

const QByteArray Jpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(500, 'j');
const QByteArray Png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(300, 'p');

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha1(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QStringList commentTexts(const QJsonObject& seen)
{
    QStringList texts;
    for (const auto& comment : seen["comments"].toArray())
        texts << comment.toObject()["text"].toString();
    return texts;
}

} // namespace

class TestID3Helper : public QObject {
    Q_OBJECT

    HttpTestServer m_server;
    QTemporaryDir m_dir;
    QString m_plain;
    int m_files = 0;

    QString freshCopy(const QString& of = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("song%1.mp3").arg(++m_files));
        return QFile::copy(of.isEmpty() ? m_plain : of, path) ? path : QString();
    }

    ID3Items items(const QString& coverPath)
    {
        ID3Items values;
        values.Title = QStringLiteral("Song ♫");
        values.Artist = QStringLiteral("Artist");
        values.Album = QStringLiteral("Album");
        values.FileTakenFromResource = QStringLiteral("Station One");
        values.CoverURL = coverPath.isEmpty() ? QString() : m_server.url(coverPath);
        return values;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
        m_plain = m_dir.filePath("plain.mp3");
        QVERIFY(AudioFixtures::makeMp3At(m_plain));

        HttpClientSettings quick;
        quick.connectTimeoutMs = 2000;
        quick.totalTimeoutMs = 2000;
        HttpClient::setDefaultSettings(quick);

        auto serve = [this](const QString& path, int status, const QByteArray& body, int delayMs = 0) {
            HttpTestRoute route;
            route.status = status;
            route.body = body;
            route.delayMs = delayMs;
            m_server.setRoute(path, route);
        };
        serve("/cover.jpg", 200, Jpeg);
        serve("/cover.png", 200, Png);
        serve("/cover.png?size=.jpg", 200, Png);
        serve("/cover.gif", 200, Jpeg);
        serve("/COVER.JPG", 200, Jpeg);
        serve("/missing.jpg", 404, "<html><body>Not found</body></html>");
        serve("/page.jpg", 200, "<html><body>an error page</body></html>");
        serve("/slow.jpg", 200, Jpeg, 6000);
        m_server.setRedirect("/elsewhere.jpg", "file:///etc/hostname");
    }

    void cover_data()
    {
        QTest::addColumn<QString>("coverPath");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("jpeg") << "/cover.jpg" << "image/jpg" << Jpeg;
        QTest::newRow("png") << "/cover.png" << "image/png" << Png;
        QTest::newRow(".jpg anywhere wins") << "/cover.png?size=.jpg" << "image/jpg" << Png;
        QTest::newRow("gif address") << "/cover.gif" << "" << QByteArray();
        QTest::newRow("extension in capitals") << "/COVER.JPG" << "" << QByteArray();
        QTest::newRow("404 html") << "/missing.jpg" << "" << QByteArray();
        QTest::newRow("200 but not an image") << "/page.jpg" << "" << QByteArray();
        QTest::newRow("slower than the time-out") << "/slow.jpg" << "" << QByteArray();
        QTest::newRow("redirect to a local file") << "/elsewhere.jpg" << "" << QByteArray();
    }

    void cover()
    {
        QFETCH(QString, coverPath);
        QFETCH(QString, mime);
        QFETCH(QByteArray, picture);
        const QString path = freshCopy();
        QVERIFY(QCoro::waitFor(ID3Helper().WriteTags(path, items(coverPath))));

        const QJsonObject seen = Id3Dump::read(path);
        QCOMPARE(seen["version"].toArray(), QJsonArray({2, 3, 0}));
        const QJsonArray pictures = seen["pictures"].toArray();
        if (mime.isEmpty()) {
            QVERIFY(pictures.isEmpty());
            QVERIFY(!seen["order"].toArray().contains(QStringLiteral("APIC")));
        } else {
            QCOMPARE(pictures.size(), 1);
            QCOMPARE(pictures[0]["mime"].toString(), mime);
            QCOMPARE(pictures[0]["type"].toInt(), 6);
            QCOMPARE(pictures[0]["sha1"].toString(), sha1(picture));
            QCOMPARE(seen["order"].toArray(), QJsonArray({"TIT2", "TPE1", "TALB", "APIC", "COMM", "COMM", "COMM"}));
        }
        QCOMPARE(commentTexts(seen), QStringList({"Station One", m_server.url(coverPath), " "}));
    }

    void commentsKeepTheirPlaces_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("coverPath");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("both") << "Station" << "/cover.gif" << QStringList{"Station", "@", " "};
        QTest::newRow("no cover") << "Station" << "" << QStringList{"Station", " "};
        QTest::newRow("no station") << "" << "/cover.gif" << QStringList{" ", "@", " "};
        QTest::newRow("neither") << "" << "" << QStringList{" "};
    }

    void commentsKeepTheirPlaces()
    {
        QFETCH(QString, source);
        QFETCH(QString, coverPath);
        QFETCH(QStringList, written);
        ID3Items values = items(coverPath);
        values.FileTakenFromResource = source;
        values.Album = QString();
        const QString path = freshCopy();
        QVERIFY(QCoro::waitFor(ID3Helper().WriteTags(path, values)));

        const QJsonObject seen = Id3Dump::read(path);
        written.replaceInStrings("@", values.CoverURL);
        QCOMPARE(commentTexts(seen), written);
        QVERIFY(!seen.contains("TALB"));

        const auto read = QCoro::waitFor(ID3Helper().ReadTags(path));
        QVERIFY(read);
        QCOMPARE(read->Title, values.Title);
        QCOMPARE(read->Artist, values.Artist);
        QVERIFY(read->Album.isNull());
        QCOMPARE(read->FileTakenFromResource, source.isEmpty() ? QString() : source);
        QCOMPARE(read->CoverURL, values.CoverURL);
    }

    void readTagsOfOtherFiles()
    {
        QVERIFY(!QCoro::waitFor(ID3Helper().ReadTags(m_plain)));
        QVERIFY(!QCoro::waitFor(ID3Helper().ReadTags(m_dir.filePath("absent.mp3"))));

        const QString v1 = m_dir.filePath("v1.mp3");
        QVERIFY(AudioFixtures::makeMp3At(v1, 1.0, {"--tt", "Only v1", "--id3v1-only"}));
        const auto v1Items = QCoro::waitFor(ID3Helper().ReadTags(v1));
        QVERIFY(v1Items);
        QCOMPARE(*v1Items, ID3Items());

        const QString oneComment = m_dir.filePath("one-comment.mp3");
        QVERIFY(AudioFixtures::makeMp3At(oneComment, 1.0,
                                 {"--tt", "T", "--ta", "A", "--tl", "L", "--tc", "From elsewhere", "--id3v2-only"}));
        const auto read = QCoro::waitFor(ID3Helper().ReadTags(oneComment));
        QVERIFY(read);
        QCOMPARE(read->Title, QStringLiteral("T"));
        QCOMPARE(read->Artist, QStringLiteral("A"));
        QCOMPARE(read->Album, QStringLiteral("L"));
        QCOMPARE(read->FileTakenFromResource, QStringLiteral("From elsewhere"));
        QVERIFY(read->CoverURL.isNull());
    }

    void twoFileWriter()
    {
        const QString lameTagged = m_dir.filePath("download-source.mp3");
        QVERIFY(AudioFixtures::makeMp3At(lameTagged, 1.0, {"--tt", "Old", "--add-id3v2"}));
        const QString data = freshCopy(lameTagged);
        const QString tagged = m_dir.filePath("aWQzdGFnZ2luZw==episode.mp3");
        const ID3Items values = items("/cover.png");
        QVERIFY(QCoro::waitFor(ID3Helper().WriteTags(data, tagged, values)));

        QVERIFY(!QCoro::waitFor(ID3Helper().ReadTags(data)));
        QVERIFY(fileBytes(tagged).endsWith(fileBytes(data)));
        const auto read = QCoro::waitFor(ID3Helper().ReadTags(tagged));
        QVERIFY(read);
        QCOMPARE(*read, values);
        QCOMPARE(Id3Dump::read(tagged)["pictures"].toArray().size(), 1);

        const QString same = freshCopy();
        QVERIFY(QCoro::waitFor(ID3Helper().WriteTags(same, same, values)));
        QCOMPARE(QCoro::waitFor(ID3Helper().ReadTags(same)), std::optional<ID3Items>(values));
    }

    void refusedWritesLeaveTheFileAlone()
    {
        const QString path = freshCopy();
        const QByteArray before = fileBytes(path);
        QVERIFY(!QCoro::waitFor(ID3Helper().WriteTags(path, std::nullopt)));
        QCOMPARE(fileBytes(path), before);

        const QString text = m_dir.filePath("notes.mp3");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not audio");
        file.close();
        QVERIFY(!QCoro::waitFor(ID3Helper().WriteTags(text, items("/cover.jpg"))));
        QCOMPARE(fileBytes(text), QByteArray("not audio"));
    }
};

QTEST_GUILESS_MAIN(TestID3Helper)
#include "tst_ID3Helper.moc"
