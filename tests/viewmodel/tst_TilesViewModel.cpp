/*
 * Pins and unpins tiles against real files in a temporary folder, a test HTTP server and a
 * scripted dialog, then reads back what was written. A pin with a usable logo address downloads
 * the logo first, then asks the user, and writes the desktop entry only on agreement. Tests queue
 * the user's answers before the call: 0 is the first button, 1 is Cancel, and an empty list stands
 * for a closed dialog. The server lives through the whole run, while init gives each test empty
 * folders, a fresh dialog script and a new view model.
 */
#include "platform/app/DesktopEntries.h"
#include "platform/net/HttpClient.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/TilesViewModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using Platform::DesktopEntries;
using Tests::HttpTestRoute;
using Tests::HttpTestServer;
using Tests::ScriptedDialogService;
using ViewModel::TilesViewModel;

namespace {

// The body is 4 + 40000 = 40004 bytes and is compared in full with the saved file, so a shortened
// or altered logo shows up.
const QByteArray Logo = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(40000, 'j');

// Fills in only what the tests look at. itemsThatCannotBePinned passes the same type without
// setting its stream.
std::shared_ptr<Types::Radio::BroadcastRadioListItem> station(const QString& id, const QString& name,
                                                              const QString& logo)
{
    auto item = std::make_shared<Types::Radio::BroadcastRadioListItem>();
    item->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    item->stream->streamUID = id;
    item->stream->name = name;
    item->stream->logo = logo;
    return item;
}

// The name is fixed because no test compares it for a podcast.
std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem> podcast(const QString& id,
                                                                                  const QString& logo)
{
    auto item = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>();
    item->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    item->podcast->podcastUID = id;
    item->podcast->podcastName = QStringLiteral("Talk");
    item->podcast->logo = logo;
    return item;
}

// Lists files at every depth, relative to the root and hidden ones included, so a leftover under a
// dot name would be noticed too. A root that does not exist gives an empty list, and bare folders
// do not count.
QStringList allFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes the result repeatable.
    files.sort();
    return files;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, and keyValue then answers "<0 lines>", which
    // fails the comparison with a readable reason.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Yields the value only if exactly one line carries the key. Two Exec lines would give "<2
// lines>", so each comparison also checks that no second line slipped in.
QString keyValue(const QByteArray& text, const QString& key)
{
    QStringList found;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        // The equals sign is part of the match, so "Name" does not pick up a line such as
        // "Name[de]=".
        if (line.startsWith(key + u'='))
            found << line.mid(key.size() + 1);
    }
    return found.size() == 1 ? found.first() : QStringLiteral("<%1 lines>").arg(found.size());
}

// Runs an event loop until the coroutine ends, so network replies are handled while the test waits
// for the answer.
bool wait(QCoro::Task<bool> task) { return QCoro::waitFor(std::move(task)); }

} // namespace

class TestTilesViewModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    HttpTestServer m_server;
    // Declared before m_tiles, which receives its address: members are destroyed in reverse order,
    // so the view model goes first.
    ScriptedDialogService m_dialogs;
    std::unique_ptr<TilesViewModel> m_tiles;

    QString dataHome() const { return m_root.filePath(QStringLiteral("data")); }
    QString localFolder() const { return m_root.filePath(QStringLiteral("local")); }
    DesktopEntries entries() const
    {
        // Built anew on each call from the same folder and program path, so the tests and the view
        // model arrive at the same file for an id.
        return DesktopEntries(dataHome() + QStringLiteral("/applications"), QStringLiteral("/usr/bin/corvane"));
    }
    // The path comes from DesktopEntries itself, so the tests need not know how an id becomes a
    // file name.
    QByteArray entryOf(const QString& id) const { return fileBytes(entries().filePath(id)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpTestRoute route;
        route.body = Logo;
        m_server.setRoute("/logo.jpg", route);
        m_server.setRoute("/logo.png", route);
        // Set only after the two complete routes are registered, as those must deliver the whole
        // body.
        route.cutShort = true;
        m_server.setRoute("/cut.jpg", route);
        HttpTestRoute missing;
        missing.status = 404;
        m_server.setRoute("/missing.png", missing);
    }

    void init()
    {
        // The folders themselves go, so a pin that succeeds has to create them again.
        QDir(dataHome()).removeRecursively();
        QDir(localFolder()).removeRecursively();
        // The server outlives each test, and some tests expect exactly one request or none.
        m_server.clearRequests();
        // Assigning a fresh object drops old answers and recorded calls while the address stays
        // the same.
        m_dialogs = ScriptedDialogService();
        Platform::HttpClientSettings quick;
        // Short limits, in milliseconds, keep a stuck download from holding up the run.
        quick.connectTimeoutMs = 2000;
        quick.totalTimeoutMs = 3000;
        // A new view model also undoes what a test did to the last one, such as deactivate() or
        // taking the dialog service away.
        m_tiles = std::make_unique<TilesViewModel>(entries(), localFolder(), Platform::HttpClient(quick));
        m_tiles->SetDialogService(&m_dialogs);
    }

    // The logo served by the test server lands whole under the tile's id, and the entry
    // starts the app on the station.
    void stationLogoLandsWholeAndEntryStartsTheStation()
    {
        m_dialogs.buttonAnswers = {0};
        QVERIFY(wait(m_tiles->PinAdditionalTile(
            station(QStringLiteral("s42"), QStringLiteral("Jazz FM"), m_server.url(QStringLiteral("/logo.jpg"))))));
        // The file name is the tile's id plus the extension from the logo's address.
        const QString logoPath = localFolder() + QStringLiteral("/TilesLogotypes/s42.jpg");
        QCOMPARE(fileBytes(logoPath), Logo);
        QVERIFY(m_tiles->IsTilePinned(QStringLiteral("s42")));
        const QByteArray text = entryOf(QStringLiteral("s42"));
        QCOMPARE(keyValue(text, QStringLiteral("Name")), QStringLiteral("Jazz FM"));
        QCOMPARE(keyValue(text, QStringLiteral("Icon")), logoPath);
        // The line is split back into arguments, so the test checks what the program would receive
        // and not how the line is quoted.
        QCOMPARE(QProcess::splitCommand(keyValue(text, QStringLiteral("Exec"))),
                 (QStringList{"/usr/bin/corvane", "--tile-args", "radio", "--tile-id", "s42"}));
        QCOMPARE(m_dialogs.calls,
                 QStringList{QStringLiteral("ShowMessage Pin to Start | Jazz FM | Pin to Start,Cancel")});
    }

    void podcastEntryStartsThePodcast()
    {
        m_dialogs.buttonAnswers = {0};
        QVERIFY(wait(m_tiles->PinAdditionalTile(podcast(QStringLiteral("p7"), QString()))));
        const QByteArray text = entryOf(QStringLiteral("p7"));
        QCOMPARE(QProcess::splitCommand(keyValue(text, QStringLiteral("Exec"))),
                 (QStringList{"/usr/bin/corvane", "--tile-args", "podcast", "--tile-id", "p7"}));
        // Without a logo the entry carries an icon name instead of a file path.
        QCOMPARE(keyValue(text, QStringLiteral("Icon")), QStringLiteral("com.corvane.Corvane"));
    }

    // Logos that are not fetched: the entry takes the app's icon and nothing is downloaded.
    void logosNotFetched_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::newRow("no logo") << QString();
        QTest::newRow("an upper-case extension") << "/logo.PNG";
        QTest::newRow("another extension") << "/logo.gif";
        // This address and the next end in an accepted extension, so only the scheme can rule them
        // out.
        QTest::newRow("a local file is no web address") << "file:///etc/hostname.png";
        QTest::newRow("nor another scheme") << "ftp://127.0.0.1/logo.png";
    }
    void logosNotFetched()
    {
        QFETCH(QString, logo);
        // Rows that begin with a slash are paths on the test server and get its address; the
        // others are used as they stand.
        if (logo.startsWith(u'/'))
            logo = m_server.url(logo);
        m_dialogs.buttonAnswers = {0};
        QVERIFY(wait(m_tiles->PinAdditionalTile(station(QStringLiteral("s1"), QStringLiteral("One"), logo))));
        QCOMPARE(keyValue(entryOf(QStringLiteral("s1")), QStringLiteral("Icon")),
                 QStringLiteral("com.corvane.Corvane"));
        // An empty request list shows that the logo was turned down by its address alone, not
        // downloaded and then thrown away.
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(allFiles(localFolder()).isEmpty());
    }

    // A failed download ends the pin before the user is asked: no logo file, no entry.
    void failedLogoLeavesNoFileAndNoEntry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a download cut short") << "/cut.jpg";
        QTest::newRow("an error answer") << "/missing.png";
    }
    void failedLogoLeavesNoFileAndNoEntry()
    {
        QFETCH(QString, path);
        // The waiting answer agrees, so a pin that reached the dialog would go through; the false
        // result must come from the download.
        m_dialogs.buttonAnswers = {0};
        QVERIFY(!wait(
            m_tiles->PinAdditionalTile(station(QStringLiteral("s2"), QStringLiteral("Two"), m_server.url(path)))));
        // Exactly one request: the logo was asked for, and the failure was not followed by a
        // second try.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(allFiles(localFolder()).isEmpty());
        QVERIFY(allFiles(dataHome()).isEmpty());
        QVERIFY(!m_tiles->IsTilePinned(QStringLiteral("s2")));
        QVERIFY(m_dialogs.calls.isEmpty());
    }

    // A server id that looks like a path and a second key stays one file in the folder and
    // one Exec line that hands the id over as one argument.
    void hostileIdGivesSafeFileAndOneExecLine()
    {
        const QString id = QStringLiteral("../x\nExec=rm");
        m_dialogs.buttonAnswers = {0};
        QVERIFY(wait(m_tiles->PinAdditionalTile(
            station(id, QStringLiteral("Evil\nExec=rm -rf ~"), m_server.url(QStringLiteral("/logo.png"))))));
        const QStringList files = allFiles(dataHome());
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QLatin1String("applications/com.corvane.Corvane-tile-")));
        QVERIFY(!files.first().contains(QLatin1String("..")));
        const QByteArray text = entryOf(id);
        // The line break is dropped, so "../x", a break and "Exec=rm" become the single argument
        // "../xExec=rm". Had the break stayed, a second Exec line would make keyValue return "<2
        // lines>".
        QCOMPARE(QProcess::splitCommand(keyValue(text, QStringLiteral("Exec"))),
                 (QStringList{"/usr/bin/corvane", "--tile-args", "radio", "--tile-id", "../xExec=rm"}));
        QCOMPARE(keyValue(text, QStringLiteral("Name")), QStringLiteral("EvilExec=rm -rf ~"));
        // An id with a line break cannot name its logo on the entry's one line: the app's icon.
        QCOMPARE(keyValue(text, QStringLiteral("Icon")), QStringLiteral("com.corvane.Corvane"));
        QVERIFY(allFiles(localFolder()).isEmpty());
        // The lookup takes the id with its line break and must still reach the file the pin wrote.
        QVERIFY(m_tiles->IsTilePinned(id));
    }

    void declinedOrUnaskedPinWritesNothing_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("withDialogs");
        QTest::newRow("the user cancels") << QList<int>{1} << true;
        QTest::newRow("the dialog is closed") << QList<int>{} << true;
        // The queued answer would agree, so the refusal can only come from the missing dialog
        // service.
        QTest::newRow("nobody to ask") << QList<int>{0} << false;
    }
    void declinedOrUnaskedPinWritesNothing()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, withDialogs);
        m_dialogs.buttonAnswers = answers;
        if (!withDialogs)
            m_tiles->SetDialogService(nullptr);
        // No logo is given, so no download can decide the result.
        QVERIFY(!wait(m_tiles->PinAdditionalTile(station(QStringLiteral("s3"), QStringLiteral("Three"), QString()))));
        QVERIFY(!m_tiles->IsTilePinned(QStringLiteral("s3")));
        QVERIFY(allFiles(dataHome()).isEmpty());
    }

    void itemsThatCannotBePinned()
    {
        // One agreeing answer for each of the five calls, so none of them fails just for want of
        // an answer.
        m_dialogs.buttonAnswers = {0, 0, 0, 0, 0};
        QVERIFY(!wait(m_tiles->PinAdditionalTile(std::make_shared<Types::Base::BroadcastLabelItem>())));
        QVERIFY(!wait(m_tiles->PinAdditionalTile(std::shared_ptr<Types::Base::BroadcastBaseItem>())));
        // The right type, but without the stream that the station helper would have set, there is
        // no id to pin.
        QVERIFY(!wait(m_tiles->PinAdditionalTile(std::make_shared<Types::Radio::BroadcastRadioListItem>())));
        QVERIFY(!wait(m_tiles->PinAdditionalTile(std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>())));
        QVERIFY(!wait(m_tiles->PinAdditionalTile(std::make_shared<Types::Base::BroadcastSingleView>())));
        QVERIFY(m_dialogs.calls.isEmpty());
        QVERIFY(allFiles(dataHome()).isEmpty());
    }

    // Unpinning yields what really happened: refused keeps the file and yields false.
    void unpinYieldsTheRealAnswer_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("removed");
        QTest::newRow("agreed: the entry goes") << QList<int>{0} << true;
        QTest::newRow("refused: the entry stays") << QList<int>{1} << false;
        QTest::newRow("closed: the entry stays") << QList<int>{} << false;
    }
    void unpinYieldsTheRealAnswer()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, removed);
        const auto item = station(QStringLiteral("s5"), QStringLiteral("Five"), QString());
        m_dialogs.buttonAnswers = {0};
        QVERIFY(wait(m_tiles->PinAdditionalTile(item)));
        // The pin above recorded its own question; clearing it leaves only the unpin question for
        // the comparison below.
        m_dialogs.calls.clear();
        m_dialogs.buttonAnswers = answers;
        QCOMPARE(wait(m_tiles->UnpinAdditionalTile(item)), removed);
        // The entry's state must mirror the returned value: after a refusal the call yields false
        // and the tile is still pinned.
        QCOMPARE(m_tiles->IsTilePinned(QStringLiteral("s5")), !removed);
        // The question names the tile by its id, "s5", where the pin question shows the station's
        // name.
        QCOMPARE(m_dialogs.calls,
                 QStringList{QStringLiteral("ShowMessage Unpin from Start | s5 | Unpin from Start,Cancel")});
    }

    void unpinWithoutEntryAsksNothing()
    {
        m_dialogs.buttonAnswers = {0};
        // init emptied the folder, so no id has an entry. The queued 0 would agree to a question,
        // which is why the empty call list matters.
        QVERIFY(!wait(m_tiles->UnpinAdditionalTile(QStringLiteral("nope"))));
        QVERIFY(!wait(m_tiles->UnpinAdditionalTile(QString())));
        QVERIFY(!wait(m_tiles->UnpinAdditionalTile(podcast(QStringLiteral("p1"), QString()))));
        QVERIFY(!wait(m_tiles->UnpinAdditionalTile(std::make_shared<Types::Base::BroadcastLabelItem>())));
        QVERIFY(m_dialogs.calls.isEmpty());
    }

    void deactivatedDoesNothing()
    {
        m_dialogs.buttonAnswers = {0, 0};
        // The same kind of pin succeeds on an active view model; here it must yield false before
        // any question.
        m_tiles->deactivate();
        QVERIFY(!wait(m_tiles->PinAdditionalTile(station(QStringLiteral("s6"), QStringLiteral("Six"), QString()))));
        QVERIFY(m_dialogs.calls.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestTilesViewModel)
#include "tst_TilesViewModel.moc"
