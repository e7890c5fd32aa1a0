#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/settings/LocalSettings.h"
#include "tests/helpers/LocalFolderFiles.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/FakeFileManager.h"
#include "tests/support/SessionBus.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageReady.h"
#include "tests/views/PageSession.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/pages/RecordPage.h"
#include "views/shell/MainPage.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Corvane;
using Tests::QuickHarness;
using Views::MainPage;
using Views::RecordPage;

// Objects of one source file are initialised from top to bottom, so the temporary home is in place
// before the display is made, and both exist before the application object. Keep this order.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// Where the desktop's URL handler would have been asked to open a file URL.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to stay a slot named "open": the handler registration in initTestCase finds it by that
    // string, so a rename would still compile.
    void open(const QUrl& url) { opened << url; }
};

// The recordings page in the main page, over real files in temporary folders.
class TestRecordPage : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    // Its list of shown URIs outlives a single test, so init() empties it.
    Tests::FakeFileManager m_fileManager;
    UrlCatcher m_urls;
    Tests::PageSession m_session;
    QTemporaryDir m_sources;
    // Both paths are empty until initTestCase makes the clips. Tests copy from these sources and
    // leave them unchanged.
    QString m_mp3;
    QString m_aac;

    MainPage* page() const { return m_session.page(); }
    // Null while the current page is of another type, which is how openRecordings() can tell that
    // navigation has not arrived yet.
    RecordPage* recordPage() const { return qobject_cast<RecordPage*>(page()->FrameView()->CurrentPage()); }
    QString folder(const char* name) const { return m_session.folder(name); }

    // The main page, then the recordings page loaded to the end.
    bool openRecordings(int width = 1000, int height = 700)
    {
        if (!m_session.open(width, height))
            return false;
        // A stand-in for the single local file page.
        page()->FrameView()->RegisterPage(QStringLiteral("SingleLocalPage"),
                                          Views::ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
        // The click only starts the navigation. The wait below decides whether the page came up.
        page()->recordingButton_Click();
        return QTest::qWaitFor(
            [this] {
                // The null test comes first because this runs repeatedly while another page may
                // still be current. FirstTimeRefreshed() then holds the caller back until the
                // first load of the lists is over.
                return recordPage() && recordPage()->TimeoutForDoubleTapped() == 300
                    && recordPage()->RecordNavigation()->FirstTimeRefreshed();
            },
            15000);
    }

    // Gives null while the list has no such row, so callers poll it or check it before use.
    QQuickItem* row(const char* list, int index) const { return m_session.row(QString::fromLatin1(list), index); }

    // Puts one file in each folder: two for the mixed recorded block and one for the downloads,
    // the counts that blocksListTheSavedFiles() expects. Call it before openRecordings(). A
    // failing QVERIFY leaves only this helper, so the calling test records the failure and runs
    // on.
    void fillFolders()
    {
        QVERIFY(Tests::LocalFolderFiles::tagged(m_mp3, folder("cut"), "Artist - Song.mp3",
                                                {"Artist", "Song", "Corvane Demo Radio", QString()}));
        QVERIFY(Tests::LocalFolderFiles::copy(m_aac, folder("continuous"), "Corvane Demo Radio.aac"));
        QVERIFY(Tests::LocalFolderFiles::copy(m_mp3, folder("podcasts"), "Episode one.mp3"));
    }

private Q_SLOTS:
    // The bus must run before the file manager can be published at its address, and the source
    // folder must be valid before clips are written into it.
    void initTestCase()
    {
        QVERIFY(m_bus.start());
        QVERIFY(m_fileManager.publish(m_bus.address()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        QVERIFY(m_session.start());
        QVERIFY(m_sources.isValid());
        m_mp3 = Tests::AudioFixtures::makeMp3(m_sources.path(), Tests::Mp3Spec{.seconds = 2.0});
        m_aac = Tests::AudioFixtures::makeAdts(m_sources.path(), Tests::AacSpec{.seconds = 2.0});
        QVERIFY(!m_mp3.isEmpty() && !m_aac.isEmpty());
    }
    // The registration holds a plain pointer to m_urls, so it is removed while that member still
    // exists.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // Runs before every test and every data row. New folders keep the exact file counts
    // independent of earlier tests, and the cleared records let a test compare them whole.
    void init()
    {
        m_session.prepare();
        QVERIFY(m_session.useNewRecordingFolders());
        m_fileManager.shown.clear();
        m_urls.opened.clear();
    }

    void cleanup() { QVERIFY(m_session.end()); }

    // Each saved file in its block, with the counts; the empty notice hidden; the blocking
    // progress taken down after the load.
    void blocksListTheSavedFiles()
    {
        fillFolders();
        QVERIFY(openRecordings());
        auto* record = recordPage()->RecordNavigation();
        // One file from "cut" and one from "continuous" share this model, hence 2.
        QTRY_COMPARE(record->RecordedViewer()->MixedFilesList()->rowCount(), 2);
        QCOMPARE(record->DownloadedViewer()->DownloadedFilesList()->rowCount(), 1);
        QVERIFY(record->AtLeastOneItemExist());
        QVERIFY(!m_session.harness->find(QStringLiteral("emptyRecordingtextBlock"))->isVisible());
        // Rows on screen can appear later than the model's entries, so they are awaited
        // separately. Index 1 is the second of the two recorded files.
        QTRY_VERIFY(row("recordedFilesListBox", 1) && row("downloadedEpisodesListBox", 0));
        QCOMPARE(row("downloadedEpisodesListBox", 0)->property("title").toString(), QStringLiteral("Episode one"));
        QVERIFY(
            m_session.harness->find(QStringLiteral("recordedDropDown"))->property("text").toString().contains("(2)"));
        QTRY_VERIFY(!page()->ViewModelRoot()->MessageShowing()->IsUiBlocked());

        // A block collapses and opens again from its drop-down.
        auto* list = m_session.harness->find(QStringLiteral("recordedFilesListBox"));
        // The list must be seen hidden before the second click, or the final visibility check
        // could pass without any collapse.
        QVERIFY(m_session.harness->clickSettled(QStringLiteral("recordedDropDown")));
        QTRY_VERIFY(!list->isVisible());
        QVERIFY(m_session.harness->clickSettled(QStringLiteral("recordedDropDown")));
        QTRY_VERIFY(list->isVisible());
    }

    // Each block lists its newest file first, the mixed block across its two folders.
    void newestFirst()
    {
        // The file system stamps its births by the tick of a coarse clock: each file is made
        // once the clock has passed the birth of the one before.
        QDateTime last;
        // Runs make() and returns true only if the new file is strictly younger than the previous
        // one. With a last birth at 1000 ms, make() waits until the clock has passed 1020 ms. The
        // first call has no predecessor and does not wait; a clock that fails to advance within a
        // second gives false.
        const auto madeAfter = [&last](const QString& path, const auto& make) {
            if (last.isValid()
                && !QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > last.addMSecs(20); }, 1000))
                return false;
            if (!make())
                return false;
            // Not every file system records a birth time. The modification time then stands in,
            // which for a file just written serves the same purpose.
            const QDateTime birth = QFileInfo(path).birthTime();
            const QDateTime created = birth.isValid() ? birth : QFileInfo(path).lastModified();
            const bool later = !last.isValid() || created > last;
            last = created;
            return later;
        };
        const auto song = [&](const char* title) {
            const QString name = QStringLiteral("Artist - %1.mp3").arg(QLatin1String(title));
            return madeAfter(QDir(folder("cut")).filePath(name), [&] {
                return Tests::LocalFolderFiles::tagged(
                    m_mp3, folder("cut"), name, {"Artist", QString::fromLatin1(title), "Corvane Demo Radio", {}});
            });
        };
        const auto copied = [&](const QString& source, const char* dir, const QString& name) {
            return madeAfter(QDir(folder(dir)).filePath(name),
                             [&] { return Tests::LocalFolderFiles::copy(source, folder(dir), name); });
        };
        // The middle file lies in the other folder, so listing one folder after the other would
        // not give the expected order.
        QVERIFY(song("Oldest"));
        QVERIFY(copied(m_aac, "continuous", QStringLiteral("Middle Radio.aac")));
        QVERIFY(song("Newest"));
        QVERIFY(copied(m_mp3, "podcasts", QStringLiteral("Older episode.mp3")));
        QVERIFY(copied(m_mp3, "podcasts", QStringLiteral("Newer episode.mp3")));
        QVERIFY(openRecordings());
        auto* record = recordPage()->RecordNavigation();
        const auto names = [](const auto& list) {
            QStringList shown;
            for (const auto& entry : list->ItemList())
                shown << entry->file->displayName;
            return shown;
        };
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(names(record->RecordedViewer()->MixedFilesList()),
                 (QStringList{"Artist - Newest", "Middle Radio", "Artist - Oldest"}));
        QCOMPARE(names(record->DownloadedViewer()->DownloadedFilesList()),
                 (QStringList{"Newer episode", "Older episode"}));
        QTRY_VERIFY(row("recordedFilesListBox", 0));
        QCOMPARE(row("recordedFilesListBox", 0)->property("title").toString(), QStringLiteral("Artist - Newest"));
    }

    // Recordings folders that are regular files by now: their block stays empty,
    // the others list their files, the blocking progress goes and the page stays usable.
    void anUnusableFolderLeavesThePageUsable()
    {
        QVERIFY(Tests::LocalFolderFiles::copy(m_mp3, folder("podcasts"), "Episode one.mp3"));
        for (const char* name : {"cut", "continuous"}) {
            // The directory has to go first, since a regular file cannot take its name while it
            // exists. The QFile closes at the end of each pass, so both files are complete before
            // the page opens.
            QVERIFY(QDir(folder(name)).removeRecursively());
            QFile file(folder(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        }
        QVERIFY(openRecordings());
        auto* record = recordPage()->RecordNavigation();
        QCOMPARE(record->RecordedViewer()->MixedFilesList()->rowCount(), 0);
        QCOMPARE(record->DownloadedViewer()->DownloadedFilesList()->rowCount(), 1);
        QTRY_VERIFY(!page()->ViewModelRoot()->MessageShowing()->IsUiBlocked());
        QVERIFY(!Common::ActionLocker::Instance().ActionsAreLocked());
        QVERIFY(Tests::tapWhenReady(*m_session.harness, [this] { return row("downloadedEpisodesListBox", 0); }));
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleLocalPage"));
    }

    void emptyFoldersShowTheNotice()
    {
        QVERIFY(openRecordings());
        QVERIFY(!recordPage()->RecordNavigation()->AtLeastOneItemExist());
        QTRY_VERIFY(m_session.harness->find(QStringLiteral("emptyRecordingtextBlock"))->isVisible());
        QTRY_VERIFY(!page()->ViewModelRoot()->MessageShowing()->IsUiBlocked());
    }

    void aSelectedFileOpensItsPage_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("a recorded file") << "recordedFilesListBox";
        QTest::newRow("a downloaded episode") << "downloadedEpisodesListBox";
    }
    void aSelectedFileOpensItsPage()
    {
        QFETCH(QString, list);
        fillFolders();
        QVERIFY(openRecordings());
        // The row is looked up again through the lambda, not held as a pointer. The temporary from
        // toLatin1() lives until row() has returned.
        QVERIFY(Tests::tapWhenReady(*m_session.harness, [&] { return row(list.toLatin1().constData(), 0); }));
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleLocalPage"));
    }

    // The right button opens one menu, a touch hold one, a mouse held long none.
    void contextGestures()
    {
        fillFolders();
        QVERIFY(openRecordings());
        // The spy counts across the whole test: 1 after the right click, 2 after the touch hold,
        // and still 2 after the long mouse press.
        QSignalSpy menus(recordPage(), &RecordPage::contextMenuRequested);
        const QPointF point =
            m_session.harness->settledRect([this] { return row("recordedFilesListBox", 0); }).center();
        // A point is null when both coordinates are 0, so a row that was never located stops the
        // test here, before any gesture is sent.
        QVERIFY(!point.isNull());

        QTest::mouseClick(&m_session.harness->view(), Qt::RightButton, {}, point.toPoint());
        QTRY_COMPARE(menus.size(), 1);
        QCOMPARE(menus.at(0).at(1).toPointF(), point);

        auto* hold = row("recordedFilesListBox", 0)->findChild<QObject*>(QStringLiteral("rowHold"));
        QVERIFY(hold);
        // touchEvent() wants a non-const device, hence the cast. The sequence is sent when the
        // temporary is destroyed at the end of the statement. Press and release share point id 0,
        // which makes them one touch.
        QTest::touchEvent(&m_session.harness->view(), const_cast<QPointingDevice*>(m_session.harness->touchDevice()))
            .press(0, point.toPoint());
        // Releasing before the hold is recognised would make this a short touch and test something
        // else.
        QTRY_VERIFY(hold->property("holding").toBool());
        QTest::touchEvent(&m_session.harness->view(), const_cast<QPointingDevice*>(m_session.harness->touchDevice()))
            .release(0, point.toPoint());
        QTRY_COMPARE(menus.size(), 2);
        // A hold opens the menu, never the file.
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("RecordPage"));
        QVERIFY(row("recordedFilesListBox", 0));

        // The hold opened the menu and nothing else: the page is still there.
        QCOMPARE(page()->FrameView()->CurrentPageName(), QStringLiteral("recordPage"));
        auto* tap = row("recordedFilesListBox", 0)->findChild<QObject*>(QStringLiteral("rowTap"));
        QVERIFY(tap);
        QTest::mousePress(&m_session.harness->view(), Qt::LeftButton, {}, point.toPoint());
        // Waiting here makes the press a long one, so the unchanged count below speaks for a held
        // mouse and not for a click.
        QTRY_VERIFY(tap->property("timeHeld").toReal() > 1.0);
        QTest::mouseRelease(&m_session.harness->view(), Qt::LeftButton, {}, point.toPoint());
        QCOMPARE(menus.size(), 2);
    }

    void folderButtonsAskTheFileManager_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("folder");
        QTest::newRow("cut songs") << "showMoreCutFiles"
                                   << "cut";
        QTest::newRow("continuous recordings") << "showMoreStreamFiles"
                                               << "continuous";
        QTest::newRow("downloaded episodes") << "showMoreDownloadedFiles"
                                             << "podcasts";
    }
    // The folder's URI goes to the file manager's service; nothing is opened otherwise.
    void folderButtonsAskTheFileManager()
    {
        QFETCH(QString, button);
        QFETCH(QString, folder);
        QVERIFY(openRecordings());
        QVERIFY(m_session.harness->clickSettled(button));
        // The local variable hides the member function of the same name, hence "this->". The row's
        // short name becomes the full path and then a file URI.
        const QString uri = QUrl::fromLocalFile(this->folder(folder.toLatin1().constData())).toString();
        // Comparing the whole list also rules out a second request or another folder.
        QTRY_COMPARE(m_fileManager.shown, QStringList{uri});
        QVERIFY(m_urls.opened.isEmpty());
    }

    // Without the service, the folder's file URL goes to the desktop's URL handler.
    void withoutAFileManagerTheUrlIsOpened()
    {
        QVERIFY(openRecordings());
        // Withdrawn once the page is up, so the click itself has to find the service gone.
        m_fileManager.withdraw();
        QVERIFY(m_session.harness->clickSettled(QStringLiteral("showMoreCutFiles")));
        QTRY_COMPARE(m_urls.opened.size(), 1);
        QCOMPARE(m_urls.opened.at(0), QUrl::fromLocalFile(folder("cut")));
        QVERIFY(m_fileManager.shown.isEmpty());
        // The service is published just once for the suite, so it is put back for the tests that
        // follow.
        QVERIFY(m_fileManager.publish(m_bus.address()));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("filled");
        // Two skins, each filled and empty, give four rows, such as "Dark empty".
        for (const char* skin : {"Light", "Dark"}) {
            QTest::addRow("%s filled", skin) << QString::fromLatin1(skin) << true;
            QTest::addRow("%s empty", skin) << QString::fromLatin1(skin) << false;
        }
    }
    // The recordings page, filled and empty, kept as pictures ("pages" beside the program).
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(bool, filled);
        // The theme is set before the page opens, so the page is built with it.
        Common::LocalSettings::SetAppThemeStyle(skin);
        if (filled)
            fillFolders();
        QVERIFY(openRecordings(1000, 700));
        // Waits for a row on screen, so that the picture does not show lists still without their
        // files.
        if (filled)
            QTRY_VERIFY(row("downloadedEpisodesListBox", 0));
        // "Dark" with filled false gives "recordings-dark-empty". Each row has its own name, so no
        // picture replaces another.
        const QString name = QStringLiteral("recordings-") + skin.toLower()
            + (filled ? QStringLiteral("-filled") : QStringLiteral("-empty"));
        QVERIFY(!m_session.savePicture(name).isEmpty());
    }
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so their
// generated meta-object code is included after them.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRecordPage)

#include "tst_RecordPage.moc"
