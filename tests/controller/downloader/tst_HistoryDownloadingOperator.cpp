/*
 * Checks the download history, a list held in memory and mirrored as a JSON array in one text
 * file. Changes to the list lead to writes that are finished only after WaitForHistoryWrites(), so
 * a test changes the list, waits, and then reads the file. Several tests plant a text in the file
 * first: if it is still there afterwards, nothing was written. All slots use the same file, which
 * init() empties before each row.
 */
#include "common/json/ObjectConverter.h"
#include "controller/downloader/HistoryDownloadingOperator.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <thread>

using Corvane::Controller::Downloader::HistoryDownloadingOperator;
using Corvane::Types::LivingItems::DownloadingItem;

static const QString temporaryHome = Corvane::Tests::useTemporaryHome();

namespace {

QString historyFile()
{
    return Corvane::Platform::AppFolders::localFolder() + QStringLiteral("/Settings/EpisodeDownloadingHistory.txt");
}

// Creates the Settings folder if needed and replaces the whole content. A failed QVERIFY here
// marks the test as failed but returns only from this helper, so the caller goes on.
void setHistoryText(const QByteArray& text)
{
    QDir().mkpath(QFileInfo(historyFile()).absolutePath());
    QFile file(historyFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A missing or unreadable file looks the same as an empty one.
QByteArray historyText()
{
    QFile file(historyFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields not set here stay null strings and are written as JSON null.
std::shared_ptr<DownloadingItem> entry(const QString& guid, const QString& uid = QStringLiteral("uid"))
{
    auto item = std::make_shared<DownloadingItem>();
    item->DownloadGuid = guid;
    item->EpisodeUid = uid;
    return item;
}

} // namespace

class TestHistoryDownloadingOperator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { setHistoryText(QByteArray()); }
    void fileHoldsAllMembersInOrder();
    void duplicatesAreKeptAndRemovedOneByOne();
    void removingAnUnknownGuidWritesNothing();
    void clearingAnEmptyListWritesAnEmptyArray();
    void lookUpIsCaseSensitive_data();
    void lookUpIsCaseSensitive();
    void load_data();
    void load();
    void createDropsTheExtension();
    void anAbsentEntryIsIgnored();
    void lastStateWinsAndTheFileIsAlwaysWhole();
};

// Fixes the exact text of the file: no white space, members in alphabetical order, null for
// strings that were never set, "ä" as plain UTF-8 and quotes escaped.
void TestHistoryDownloadingOperator::fileHoldsAllMembersInOrder()
{
    HistoryDownloadingOperator history;
    auto item = entry(QStringLiteral("a1b2"));
    item->EpisodeMediaType = QStringLiteral("bXAzZG93bmxvYWRpbmc=");
    item->EpisodeOriginName = QStringLiteral("Näme \"1\"");
    history.AddReadyDownloadHistoryList(item);
    history.WaitForHistoryWrites();
    QCOMPARE(historyText(),
             QByteArray(
                 R"([{"DownloadGuid":"a1b2","EpisodeCover":null,"EpisodeDownloadingName":null,)"
                 R"("EpisodeMediaType":"bXAzZG93bmxvYWRpbmc=","EpisodeOriginName":"Näme \"1\"","EpisodePubDate":null,)"
                 R"("EpisodeUid":"uid","EpisodeUrl":null,"PodcastOriginName":null}])"));
}

// The same entry added twice counts twice, and one removal takes away one of them, in the list and
// in the file.
void TestHistoryDownloadingOperator::duplicatesAreKeptAndRemovedOneByOne()
{
    HistoryDownloadingOperator history;
    auto item = entry(QStringLiteral("g"));
    history.AddReadyDownloadHistoryList(item);
    history.AddReadyDownloadHistoryList(item);
    QCOMPARE(history.HistoryDownloadingList().size(), 2);
    history.RemoveFromDownloadHistoryList(QStringLiteral("g"));
    QCOMPARE(history.HistoryDownloadingList().size(), 1);
    history.WaitForHistoryWrites();
    QCOMPARE(QJsonDocument::fromJson(historyText()).array().size(), 1);
}

void TestHistoryDownloadingOperator::removingAnUnknownGuidWritesNothing()
{
    HistoryDownloadingOperator history;
    history.AddReadyDownloadHistoryList(entry(QStringLiteral("g")));
    // The write started by the add has to be over before the text is planted, or it could replace
    // it later and look like a write by the removal.
    history.WaitForHistoryWrites();
    setHistoryText("untouched");
    history.RemoveFromDownloadHistoryList(QStringLiteral("other"));
    history.WaitForHistoryWrites();
    QCOMPARE(historyText(), QByteArray("untouched"));
    QCOMPARE(history.HistoryDownloadingList().size(), 1);
}

// Unlike the removal of an unknown GUID, clearing writes even when the list was empty already:
// "old" becomes "[]".
void TestHistoryDownloadingOperator::clearingAnEmptyListWritesAnEmptyArray()
{
    HistoryDownloadingOperator history;
    setHistoryText("old");
    history.ClearDownloadingHistoryList();
    history.WaitForHistoryWrites();
    QCOMPARE(historyText(), QByteArray("[]"));
}

// GUIDs are compared as plain text, so another case or added braces make a different key, and a
// null string finds nothing.
void TestHistoryDownloadingOperator::lookUpIsCaseSensitive_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("same text") << QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff") << true;
    QTest::newRow("upper case") << QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF") << false;
    QTest::newRow("with braces") << QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}") << false;
    QTest::newRow("null") << QString() << false;
}

void TestHistoryDownloadingOperator::lookUpIsCaseSensitive()
{
    QFETCH(QString, asked);
    QFETCH(bool, found);
    HistoryDownloadingOperator history;
    history.AddReadyDownloadHistoryList(entry(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff")));
    QCOMPARE(history.GetItemByDownloadingGuid(asked) != nullptr, found);
    // Lets the write started by the add end here, before the next init() empties the file.
    history.WaitForHistoryWrites();
}

// Text that can't be read as a list of entries leaves the old list, with its one entry "kept", in
// place. The GUIDs "b" and "a" are out of alphabetical order to show that file order is preserved.
void TestHistoryDownloadingOperator::load_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("guids");
    QTest::newRow("two in file order") << QByteArray(
        R"([{"DownloadGuid":"b","EpisodeMediaType":"bXA0ZG93bmxvYWRpbmc=","EpisodeUid":"u2"},)"
        R"({"DownloadGuid":"a","EpisodeMediaType":"bXAzZG93bmxvYWRpbmc=","EpisodeUid":"u1"}])")
                                       << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    QTest::newRow("empty file") << QByteArray() << QStringList{QStringLiteral("kept")};
    QTest::newRow("not JSON") << QByteArray("[{") << QStringList{QStringLiteral("kept")};
    QTest::newRow("JSON null") << QByteArray("null") << QStringList{QStringLiteral("kept")};
    // One wrong element rejects the whole file, the valid entry before it included.
    QTest::newRow("element not an object")
        << QByteArray(R"([{"DownloadGuid":"a"},7])") << QStringList{QStringLiteral("kept")};
    // A valid empty array does replace the list, in contrast to an empty file.
    QTest::newRow("empty array") << QByteArray("[]") << QStringList{};
}

void TestHistoryDownloadingOperator::load()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, guids);
    HistoryDownloadingOperator history;
    history.setHistoryDownloadingList({entry(QStringLiteral("kept"))});
    setHistoryText(text);
    int notices = 0;
    // Added after the list was set up, so only notices caused by the load are counted; each match
    // adds 1.
    history.PropertyChanged.add([&](const QString& name) { notices += name == u"HistoryDownloadingList"; });
    QCoro::waitFor(history.GetAllActualHistoryDownloading());
    QStringList loaded;
    for (const auto& item : history.HistoryDownloadingList())
        loaded.append(item->DownloadGuid);
    QCOMPARE(loaded, guids);
    // value(0) gives a null string for an empty list, so the "empty array" row passes through here
    // and below without an index error.
    if (guids.value(0) == u"b") {
        QCOMPARE(history.HistoryDownloadingList().at(0)->EpisodeMediaType, QStringLiteral("bXA0ZG93bmxvYWRpbmc="));
        QCOMPARE(history.HistoryDownloadingList().at(1)->EpisodeMediaType, QStringLiteral("bXAzZG93bmxvYWRpbmc="));
        QVERIFY(history.HistoryDownloadingList().at(0)->PodcastOriginName.isNull());
    }
    // A rejected file gives no notice. A list that was replaced gives exactly one, even if it is
    // now empty.
    QCOMPARE(notices, guids.value(0) == u"kept" ? 0 : 1);
    // A load writes nothing.
    QCOMPARE(historyText(), text);
}

// The stored name loses its extension: "Podcast - Title.mp3" becomes "Podcast - Title". The name
// "abc", which has none, throws. Podcast name and media type are not parameters and stay null.
void TestHistoryDownloadingOperator::createDropsTheExtension()
{
    HistoryDownloadingOperator history;
    const auto item = history.CreateNewDownloadHistoryList(
        QStringLiteral("g"), QStringLiteral("uid"), QStringLiteral("http://x/e.mp3"), QStringLiteral("Title"),
        QStringLiteral("Podcast - Title.mp3"), QStringLiteral("http://x/c.jpg"), QStringLiteral("Mon"));
    QCOMPARE(item->EpisodeDownloadingName, QStringLiteral("Podcast - Title"));
    QVERIFY(item->PodcastOriginName.isNull());
    QVERIFY(item->EpisodeMediaType.isNull());
    // The list holds the very object that was returned, so what a caller fills in later shows up
    // in the list.
    QCOMPARE(history.GetItemByDownloadingGuid(QStringLiteral("g")), item);
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        history.CreateNewDownloadHistoryList(QStringLiteral("h"), {}, {}, {}, QStringLiteral("abc"), {}, {}));
    history.WaitForHistoryWrites();
}

// Adding a null pointer changes neither the list nor the file.
void TestHistoryDownloadingOperator::anAbsentEntryIsIgnored()
{
    HistoryDownloadingOperator history;
    setHistoryText("untouched");
    history.AddReadyDownloadHistoryList(nullptr);
    history.WaitForHistoryWrites();
    QVERIFY(history.HistoryDownloadingList().isEmpty());
    QCOMPARE(historyText(), QByteArray("untouched"));
}

// Four threads change the history while a fifth keeps reading the file. No read may find half a
// document, and the last write must hold the final list.
void TestHistoryDownloadingOperator::lastStateWinsAndTheFileIsAlwaysWhole()
{
    HistoryDownloadingOperator history;
    std::atomic<bool> done{false};
    std::atomic<int> broken{0};
    std::thread reader([&] {
        while (!done) {
            const QByteArray text = historyText();
            // Empty text is let through: init() leaves the file empty, and a failed open gives the
            // same result.
            if (!text.isEmpty() && !QJsonDocument::fromJson(text).isArray())
                ++broken;
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&history, t] {
            for (int i = 0; i < 100; ++i) {
                history.AddReadyDownloadHistoryList(entry(QStringLiteral("g%1-%2").arg(t).arg(i)));
                // Removes i = 0, 3, ... 99, which is 34 of each thread's 100 entries. The other 66
                // stay, so 4 * 66 = 264 are left at the end.
                if (i % 3 == 0)
                    history.RemoveFromDownloadHistoryList(QStringLiteral("g%1-%2").arg(t).arg(i));
            }
        });
    }
    for (auto& writer : writers)
        writer.join();
    // Comes after the writers have joined, so that no new change can follow, and before done is
    // set, so that the reader also sees the last writes.
    history.WaitForHistoryWrites();
    done = true;
    reader.join();
    // The checks wait until all threads have joined: a failed QCOMPARE returns at once, and
    // destroying a thread that is still joinable would end the process.
    QCOMPARE(broken.load(), 0);
    QCOMPARE(history.HistoryDownloadingList().size(), 4 * 66);
    // The order of the entries depends on how the threads interleaved, so the file is compared
    // with the list itself and not with a fixed text.
    QCOMPARE(QString::fromUtf8(historyText()),
             Corvane::Common::ObjectConverter::Serialize(history.HistoryDownloadingList()));
}

CORVANE_TEST_MAIN(TestHistoryDownloadingOperator)

#include "tst_HistoryDownloadingOperator.moc"
