/*
 * Writes ID3 tags into MP3 files made for the test and checks the result by reading it back
 * through ID3Helper, by dumping the frames with Id3Dump, and by comparing raw bytes or decoded
 * audio. Covers come from a local HTTP server whose routes are set up once in initTestCase, before
 * the other slots run. The slots share that server, the HTTP client and a temporary directory, but
 * change only files of their own. WriteTags and ReadTags are coroutines, so each call is run to
 * its end with QCoro::waitFor.
 */
#include "common/tags/ID3Helper.h"
#include "platform/net/HttpClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Id3Dump.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <sys/stat.h>

using Corvane::Common::TagsHelper::ID3Helper;
using Corvane::Common::TagsHelper::ID3Items;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::Id3Dump;

namespace {

// The length is given because the header contains a zero byte, where a plain C string would end.
// Only the start looks like an image; the filler is enough because pictures are compared by hash
// and not decoded here.
const QByteArray Jpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(500, 'j');
const QByteArray Png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(300, 'p');

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha1(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Append mode creates a missing file, so a call with no bytes makes an empty one. The flush brings
// a failed write to light before the function returns.
bool appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() && file.flush();
}

// Tells whether a path still names the same file after a write: changing it in place keeps the
// number, while putting a new file in its place changes it. Zero means that stat failed.
ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Bytes that this process has handed to write calls so far, all threads together.
qint64 bytesWrittenByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The line looks like "wchar: 2048"; cutting its first six characters and trimming leaves the
    // number. A file that cannot be read or lacks the line gives -1.
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// The appsink calls this for each new sample from a streaming thread, which is why the counter
// behind the untyped pointer is atomic. The pulled sample belongs to this function and must be
// released.
GstFlowReturn countSamples(GstAppSink* sink, gpointer frames)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_ERROR;
    // S16LE stereo: four bytes a frame.
    const auto bytes = qint64(gst_buffer_get_size(gst_sample_get_buffer(sample)));
    // A buffer of 4608 bytes, for example, adds 1152 frames.
    static_cast<std::atomic<qint64>*>(frames)->fetch_add(bytes / 4);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// The audio frames that GStreamer decodes from the file; -1 when it reports an error.
qint64 decodedFrames(const QString& path)
{
    // Repeated calls are harmless; GStreamer does its setup only the first time.
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    // The fixed format makes the division by four hold for mono files too, since audioconvert
    // turns them into stereo. With sync=false the samples pass as fast as they are decoded, not at
    // playing speed.
    GstElement* pipeline = gst_parse_launch("filesrc name=source ! decodebin ! audioconvert ! audioresample "
                                            "! audio/x-raw,format=S16LE,channels=2 ! appsink name=sink sync=false",
                                            &error);
    if (!pipeline) {
        qWarning() << "no pipeline:" << (error ? error->message : "");
        g_clear_error(&error);
        return -1;
    }
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    // The path is set as a property and not written into the pipeline text, where spaces and
    // special characters would need quoting.
    g_object_set(source, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(source);
    std::atomic<qint64> frames{0};
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = countSamples;
    // The sink keeps the address of the local counter, so the pipeline must be stopped before this
    // function returns.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, &frames, nullptr);
    gst_object_unref(sink);

    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Blocks until the end of the stream or an error, for at most 60 seconds. After a time-out the
    // message is null, which counts as a failed decode.
    GstMessage* end = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                 GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool decoded = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end && !decoded) {
        gst_message_parse_error(end, &error, nullptr);
        qWarning() << "GStreamer could not decode" << path << ":" << (error ? error->message : "");
        g_clear_error(&error);
    }
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    // Going to the null state ends the streaming threads, so no callback can touch the counter
    // afterwards. GStreamer also requires this state before the last reference to a pipeline is
    // dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return decoded ? frames.load() : -1;
}

// Keeps the order in which the dump lists the comments, because their meaning depends on their
// place.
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
    // Built by a static function, since this initializer runs while the test object itself is
    // still being constructed.
    HttpClient m_client = quickClient();
    QTemporaryDir m_dir;
    QString m_plain;
    int m_files = 0;

    // Gives each caller a file of its own to change, copied from the plain MP3 unless another
    // source is named. The counter keeps names apart, which matters because QFile::copy does not
    // overwrite. An empty result means that the copy failed.
    QString freshCopy(const QString& of = {})
    {
        const QString path = m_dir.filePath(QStringLiteral("song%1.mp3").arg(++m_files));
        return QFile::copy(of.isEmpty() ? m_plain : of, path) ? path : QString();
    }

    static HttpClient quickClient()
    {
        HttpClientSettings quick;
        // Two seconds are ample for a local server, yet well below the six that the slow route
        // waits.
        quick.connectTimeoutMs = 2000;
        quick.totalTimeoutMs = 2000;
        return HttpClient(quick);
    }

    ID3Helper helper() const { return ID3Helper(m_client); }

    ID3Items items(const QString& coverPath)
    {
        ID3Items values;
        values.Title = QStringLiteral("Song ♫");
        values.Artist = QStringLiteral("Artist");
        values.Album = QStringLiteral("Album");
        values.FileTakenFromResource = QStringLiteral("Station One");
        // Without a cover path the address stays null; asking the server for the address of an
        // empty path would give a text that counts as a cover.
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
        // This route and the one in capitals deliver a proper JPEG start, so a missing picture can
        // only be due to the address.
        serve("/cover.gif", 200, Jpeg);
        serve("/COVER.JPG", 200, Jpeg);
        serve("/missing.jpg", 404, "<html><body>Not found</body></html>");
        // The status is 200 and the address ends in .jpg, so only the body can show that this is
        // no image.
        serve("/page.jpg", 200, "<html><body>an error page</body></html>");
        serve("/slow.jpg", 200, Jpeg, 6000);
        // The target is outside HTTP, and the matching row expects that nothing from it ends up in
        // the tag.
        m_server.setRedirect("/elsewhere.jpg", "file:///etc/hostname");
    }

    // An empty media type marks the rows in which no picture may be written; the slot chooses its
    // checks by it.
    void cover_data()
    {
        QTest::addColumn<QString>("coverPath");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("jpeg") << "/cover.jpg"
                              << "image/jpg" << Jpeg;
        QTest::newRow("png") << "/cover.png"
                             << "image/png" << Png;
        // The body is a PNG, but the type written is that of a JPEG: it follows from the ".jpg"
        // found in the address, here in the query, not from the bytes.
        QTest::newRow(".jpg anywhere wins") << "/cover.png?size=.jpg"
                                            << "image/jpg" << Png;
        QTest::newRow("gif address") << "/cover.gif"
                                     << "" << QByteArray();
        QTest::newRow("extension in capitals") << "/COVER.JPG"
                                               << "" << QByteArray();
        QTest::newRow("404 html") << "/missing.jpg"
                                  << "" << QByteArray();
        QTest::newRow("200 but not an image") << "/page.jpg"
                                              << "" << QByteArray();
        QTest::newRow("slower than the time-out") << "/slow.jpg"
                                                  << "" << QByteArray();
        QTest::newRow("redirect to a local file") << "/elsewhere.jpg"
                                                  << "" << QByteArray();
    }

    void cover()
    {
        QFETCH(QString, coverPath);
        QFETCH(QString, mime);
        QFETCH(QByteArray, picture);
        const QString path = freshCopy();
        // Writing must succeed in every row: a cover that cannot be fetched costs the picture, not
        // the other tags.
        QVERIFY(QCoro::waitFor(helper().WriteTags(path, items(coverPath))));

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
            // The order is part of the expectation: text frames first, then the picture, then
            // three comments.
            QCOMPARE(seen["order"].toArray(), QJsonArray({"TIT2", "TPE1", "TALB", "APIC", "COMM", "COMM", "COMM"}));
        }
        // The address of the cover is recorded even if its picture was not embedded. A comment
        // with a single space closes the list.
        QCOMPARE(commentTexts(seen), QStringList({"Station One", m_server.url(coverPath), " "}));
    }

    // The "@" in the expected texts stands for the full address of the cover on the test server,
    // which the slot fills in.
    void commentsKeepTheirPlaces_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("coverPath");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("both") << "Station"
                              << "/cover.gif" << QStringList{"Station", "@", " "};
        // Without a cover its comment is left out, and the closing space directly follows the
        // station.
        QTest::newRow("no cover") << "Station"
                                  << "" << QStringList{"Station", " "};
        // A space holds the first place here. If it were left out, the cover address would move to
        // the front and be read back as the station.
        QTest::newRow("no station") << ""
                                    << "/cover.gif" << QStringList{" ", "@", " "};
        // With nothing behind it the first place needs no holder, so just the closing space is
        // written.
        QTest::newRow("neither") << ""
                                 << "" << QStringList{" "};
    }

    void commentsKeepTheirPlaces()
    {
        QFETCH(QString, source);
        QFETCH(QString, coverPath);
        QFETCH(QStringList, written);
        ID3Items values = items(coverPath);
        values.FileTakenFromResource = source;
        // A null album must leave no frame at all, which is checked in the dump and again when
        // reading.
        values.Album = QString();
        const QString path = freshCopy();
        QVERIFY(QCoro::waitFor(helper().WriteTags(path, values)));

        const QJsonObject seen = Id3Dump::read(path);
        written.replaceInStrings("@", values.CoverURL);
        QCOMPARE(commentTexts(seen), written);
        QVERIFY(!seen.contains("TALB"));

        const auto read = QCoro::waitFor(helper().ReadTags(path));
        QVERIFY(read);
        QCOMPARE(read->Title, values.Title);
        QCOMPARE(read->Artist, values.Artist);
        QVERIFY(read->Album.isNull());
        // The space that holds the place must not come back as a station name; it reads as no
        // text.
        QCOMPARE(read->FileTakenFromResource, source.isEmpty() ? QString() : source);
        QCOMPARE(read->CoverURL, values.CoverURL);
    }

    void readTagsOfOtherFiles()
    {
        // A file without tags and a file that does not exist both give no result, so a caller
        // cannot tell them apart.
        QVERIFY(!QCoro::waitFor(helper().ReadTags(m_plain)));
        QVERIFY(!QCoro::waitFor(helper().ReadTags(m_dir.filePath("absent.mp3"))));

        const QString v1 = m_dir.filePath("v1.mp3");
        QVERIFY(AudioFixtures::makeMp3At(v1, 1.0, {"--tt", "Only v1", "--id3v1-only"}));
        const auto v1Items = QCoro::waitFor(helper().ReadTags(v1));
        QVERIFY(v1Items);
        // An ID3v1 tag alone does count as a tag, so there is a result, but its title is not taken
        // over and all the items stay empty.
        QCOMPARE(*v1Items, ID3Items());

        const QString oneComment = m_dir.filePath("one-comment.mp3");
        QVERIFY(AudioFixtures::makeMp3At(
            oneComment, 1.0, {"--tt", "T", "--ta", "A", "--tl", "L", "--tc", "From elsewhere", "--id3v2-only"}));
        const auto read = QCoro::waitFor(helper().ReadTags(oneComment));
        QVERIFY(read);
        QCOMPARE(read->Title, QStringLiteral("T"));
        QCOMPARE(read->Artist, QStringLiteral("A"));
        QCOMPARE(read->Album, QStringLiteral("L"));
        // The first comment is taken as the station whoever wrote it; as no second one follows,
        // the cover address stays null.
        QCOMPARE(read->FileTakenFromResource, QStringLiteral("From elsewhere"));
        QVERIFY(read->CoverURL.isNull());
    }

    void twoFileWriter()
    {
        const QString lameTagged = m_dir.filePath("download-source.mp3");
        // The download starts out with a tag of its own, so the checks can show that the old one
        // is removed and not carried over.
        QVERIFY(AudioFixtures::makeMp3At(lameTagged, 1.0, {"--tt", "Old", "--add-id3v2"}));
        const QString data = freshCopy(lameTagged);
        const QString tagged = m_dir.filePath("aWQzdGFnZ2luZw==episode.mp3");
        const ID3Items values = items("/cover.png");
        QVERIFY(QCoro::waitFor(helper().WriteTags(data, tagged, values)));

        QVERIFY(!QCoro::waitFor(helper().ReadTags(data)));
        // The tagged file is a new tag followed by exactly the bytes that remain in the stripped
        // data file.
        QVERIFY(fileBytes(tagged).endsWith(fileBytes(data)));
        const auto read = QCoro::waitFor(helper().ReadTags(tagged));
        QVERIFY(read);
        QCOMPARE(*read, values);
        QCOMPARE(Id3Dump::read(tagged)["pictures"].toArray().size(), 1);

        const QString same = freshCopy();
        // With the same path twice the file must keep its new tag; stripping it as the data file
        // would lose what was just written.
        QVERIFY(QCoro::waitFor(helper().WriteTags(same, same, values)));
        QCOMPARE(QCoro::waitFor(helper().ReadTags(same)), std::optional<ID3Items>(values));
    }

    // A continuous recording is created empty, tagged, then filled with the stream's frames.
    void recordingTaggedWhileEmptyIsFilledAfterwards_data()
    {
        QTest::addColumn<int>("earlierTags");
        QTest::newRow("empty file") << 0;
        // The second tag then meets a file that holds a tag and no audio, and must replace the
        // earlier one.
        QTest::newRow("tagged before, still without audio") << 1;
    }

    void recordingTaggedWhileEmptyIsFilledAfterwards()
    {
        QFETCH(int, earlierTags);
        // Plain frames, as a stream delivers them: no encoder information frame in front.
        const QString stream = m_dir.filePath(QStringLiteral("stream%1.mp3").arg(earlierTags));
        QVERIFY(AudioFixtures::makeMp3At(stream, 2.0, {"-t"}));
        const QByteArray frames = fileBytes(stream);
        const qint64 streamFrames = decodedFrames(stream);
        // A failed decode gives -1. Without this lower limit, two failures would be equal and the
        // comparison at the end would pass.
        QVERIFY(streamFrames > 44100);

        const QString path = m_dir.filePath(QStringLiteral("~aWRsaW5n-Radio One %1").arg(earlierTags));
        // Appending nothing creates the empty file. Its name has no extension, so tagging cannot
        // rely on one.
        QVERIFY(appendBytes(path, QByteArray()));
        QCOMPARE(QFileInfo(path).size(), 0);
        for (int i = 0; i < earlierTags; ++i) {
            ID3Items earlier;
            earlier.Title = QStringLiteral("Earlier");
            QVERIFY(QCoro::waitFor(helper().WriteTags(path, earlier)));
        }
        ID3Items values = items("/cover.png");
        values.Artist = QString();
        values.Album = QString();
        QVERIFY(QCoro::waitFor(helper().WriteTags(path, values)));
        // There is no audio yet, so the whole content is the tag. Keeping it allows an exact
        // comparison once the stream has been added.
        const QByteArray tag = fileBytes(path);
        QVERIFY(tag.startsWith("ID3\x03\x00"));

        QVERIFY(appendBytes(path, frames));
        QCOMPARE(fileBytes(path), tag + frames);
        const QJsonObject seen = Id3Dump::read(path);
        QCOMPARE(seen["version"].toArray(), QJsonArray({2, 3, 0}));
        // Artist and album are null and have no frames. The single title frame also shows that the
        // earlier tag was replaced, not joined by a second one.
        QCOMPARE(seen["order"].toArray(), QJsonArray({"TIT2", "APIC", "COMM", "COMM", "COMM"}));
        QCOMPARE(seen["TIT2"]["text"].toArray(), QJsonArray({values.Title}));
        QCOMPARE(commentTexts(seen), QStringList({"Station One", values.CoverURL, " "}));
        QCOMPARE(QCoro::waitFor(helper().ReadTags(path)), std::optional<ID3Items>(values));
        // The same count as for the bare stream means that the decoder neither takes tag bytes for
        // audio nor loses a frame behind them.
        QCOMPARE(decodedFrames(path), streamFrames);
    }

    // The data file loses its tags where it lies: its bytes are copied once, into the
    // tagged file, not a second time to strip them.
    void twoFileWriterCopiesTheDataOnce()
    {
        // Thirty seconds of audio make the data large beside the tag and the cover, so the number
        // of bytes written tells how often the data was copied.
        const QString lameTagged = m_dir.filePath("long-download.mp3");
        QVERIFY(AudioFixtures::makeMp3At(lameTagged, 30.0, {"--tt", "Old", "--add-id3v2"}));
        const QString data = freshCopy(lameTagged);
        const QString tagged = m_dir.filePath("aWQzdGFnZ2luZw==long-episode.mp3");
        const qint64 size = QFileInfo(data).size();
        const ino_t inode = inodeOf(data);
        QVERIFY(inode != 0);

        const ID3Items values = items("/cover.jpg");
        // The counter covers the whole process, so it is read right before and right after the
        // call, with no other file work of the test in between.
        const qint64 before = bytesWrittenByProcess();
        QVERIFY(before >= 0);
        QVERIFY(QCoro::waitFor(helper().WriteTags(data, tagged, values)));
        const qint64 written = bytesWrittenByProcess() - before;

        // The same inode shows that the old tag was removed within the file, and that no stripped
        // copy took its place.
        QCOMPARE(inodeOf(data), inode);
        QVERIFY(!QCoro::waitFor(helper().ReadTags(data)));
        QVERIFY(fileBytes(tagged).endsWith(fileBytes(data)));
        QCOMPARE(QCoro::waitFor(helper().ReadTags(tagged)), std::optional<ID3Items>(values));
        // One copy, and the moves that stripping and putting a tag in front take: a
        // second copy of the data would pass this bound.
        QVERIFY2(written < 4 * size, qPrintable(QStringLiteral("%1 bytes written for %2").arg(written).arg(size)));
        // Both files hold the same audio, one with a tag in front and one without, so they must
        // decode to the same length.
        QCOMPARE(decodedFrames(tagged), decodedFrames(data));
    }

    void refusedWritesLeaveTheFileAlone()
    {
        const QString path = freshCopy();
        const QByteArray before = fileBytes(path);
        // Without items there is nothing to write, and the call reports failure instead of writing
        // an empty tag.
        QVERIFY(!QCoro::waitFor(helper().WriteTags(path, std::nullopt)));
        QCOMPARE(fileBytes(path), before);

        const QString text = m_dir.filePath("notes.mp3");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not audio");
        // Closing brings the buffered text to disk before the helper opens the file by its path.
        file.close();
        // The name ends in .mp3, but the content is no audio, and the content decides.
        QVERIFY(!QCoro::waitFor(helper().WriteTags(text, items("/cover.jpg"))));
        QCOMPARE(fileBytes(text), QByteArray("not audio"));

        const QString tagged = m_dir.filePath("aWQzdGFnZ2luZw==notes.mp3");
        QVERIFY(!QCoro::waitFor(helper().WriteTags(text, tagged, items("/cover.jpg"))));
        QCOMPARE(fileBytes(text), QByteArray("not audio"));
        // A refused write to two files must not leave a half-made target behind.
        QVERIFY(!QFile::exists(tagged));
    }
};

CORVANE_TEST_MAIN(TestID3Helper)
#include "tst_ID3Helper.moc"
