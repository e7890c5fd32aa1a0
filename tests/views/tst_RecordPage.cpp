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
#include "tests/views/PageSession.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/pages/RecordPage.h"
#include "views/shell/MainPage.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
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

static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// Where the desktop's URL handler would have been asked to open a file URL.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// The recordings page in the main page, over real files in temporary folders.
class TestRecordPage : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    Tests::FakeFileManager m_fileManager;
    UrlCatcher m_urls;
    Tests::PageSession m_session;
    QTemporaryDir m_sources;
    QString m_mp3;
    QString m_aac;
    std::optional<QTemporaryDir> m_folders;

    MainPage* page() const { return m_session.page(); }
    RecordPage* recordPage() const { return qobject_cast<RecordPage*>(page()->FrameView()->CurrentPage()); }
    QString folder(const char* name) const { return m_folders->filePath(QString::fromLatin1(name)); }

    // The main page, then the recordings page loaded to the end.
    bool openRecordings(int width = 1000, int height = 700)
    {
        if (!m_session.open(width, height))
            return false;
        // A stand-in for the single local file page.
        page()->FrameView()->RegisterPage(QStringLiteral("SingleLocalPage"),
                                          Views::ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
        page()->recordingButton_Click();
        return QTest::qWaitFor(
            [this] {
                return recordPage() && recordPage()->TimeoutForDoubleTapped() == 300
                    && recordPage()->RecordNavigation()->FirstTimeRefreshed();
            },
            15000);
    }

    QQuickItem* row(const char* list, int index) const
    {
        auto* view = m_session.harness->find(QString::fromLatin1(list));
        if (!view)
            return nullptr;
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }

    void fillFolders()
    {
        QVERIFY(Tests::LocalFolderFiles::tagged(m_mp3, folder("cut"), "Artist - Song.mp3",
                                                {"Artist", "Song", "Corvane Demo Radio", QString()}));
        QVERIFY(Tests::LocalFolderFiles::copy(m_aac, folder("continuous"), "Corvane Demo Radio.aac"));
        QVERIFY(Tests::LocalFolderFiles::copy(m_mp3, folder("podcasts"), "Episode one.mp3"));
    }

private Q_SLOTS:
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
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        m_session.prepare();
        m_folders.emplace();
        for (const char* name : {"cut", "continuous", "podcasts"})
            QVERIFY(QDir(m_folders->path()).mkpath(QString::fromLatin1(name)));
        Common::FolderWorker::SetTrackFolder(folder("cut"));
        Common::FolderWorker::SetContinuousFolder(folder("continuous"));
        Common::FolderWorker::SetPodcastFolder(folder("podcasts"));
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
        QTRY_COMPARE(record->RecordedViewer()->MixedFilesList()->rowCount(), 2);
        QCOMPARE(record->DownloadedViewer()->DownloadedFilesList()->rowCount(), 1);
        QVERIFY(record->AtLeastOneItemExist());
        QVERIFY(!m_session.harness->find(QStringLiteral("emptyRecordingtextBlock"))->isVisible());
        QTRY_VERIFY(row("recordedFilesListBox", 1) && row("downloadedEpisodesListBox", 0));
        QCOMPARE(row("downloadedEpisodesListBox", 0)->property("title").toString(), QStringLiteral("Episode one"));
        QVERIFY(
            m_session.harness->find(QStringLiteral("recordedDropDown"))->property("text").toString().contains("(2)"));
        QTRY_VERIFY(!page()->ViewModelRoot()->MessageShowing()->IsUiBlocked());

        // A block collapses and opens again from its drop-down.
        auto* list = m_session.harness->find(QStringLiteral("recordedFilesListBox"));
        m_session.harness->mouseClick(
            QuickHarness::sceneRect(m_session.harness->find(QStringLiteral("recordedDropDown"))).center());
        QTRY_VERIFY(!list->isVisible());
        m_session.harness->mouseClick(
            QuickHarness::sceneRect(m_session.harness->find(QStringLiteral("recordedDropDown"))).center());
        QTRY_VERIFY(list->isVisible());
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
        QTRY_VERIFY(row(list.toLatin1().constData(), 0));
        m_session.harness->mouseClick(QuickHarness::sceneRect(row(list.toLatin1().constData(), 0)).center());
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SingleLocalPage"));
    }

    // The right button opens one menu, a touch hold one, a mouse held long none.
    void contextGestures()
    {
        fillFolders();
        QVERIFY(openRecordings());
        QTRY_VERIFY(row("recordedFilesListBox", 0));
        QSignalSpy menus(recordPage(), &RecordPage::contextMenuRequested);
        const QPointF point = QuickHarness::sceneRect(row("recordedFilesListBox", 0)).center();

        QTest::mouseClick(&m_session.harness->view(), Qt::RightButton, {}, point.toPoint());
        QTRY_COMPARE(menus.size(), 1);
        QCOMPARE(menus.at(0).at(1).toPointF(), point);

        auto* hold = row("recordedFilesListBox", 0)->findChild<QObject*>(QStringLiteral("rowHold"));
        QVERIFY(hold);
        QTest::touchEvent(&m_session.harness->view(), const_cast<QPointingDevice*>(m_session.harness->touchDevice()))
            .press(0, point.toPoint());
        QTRY_VERIFY(hold->property("holding").toBool());
        QTest::touchEvent(&m_session.harness->view(), const_cast<QPointingDevice*>(m_session.harness->touchDevice()))
            .release(0, point.toPoint());
        QTRY_COMPARE(menus.size(), 2);

        auto* tap = row("recordedFilesListBox", 0)->findChild<QObject*>(QStringLiteral("rowTap"));
        QTest::mousePress(&m_session.harness->view(), Qt::LeftButton, {}, point.toPoint());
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
        m_session.harness->mouseClick(QuickHarness::sceneRect(m_session.harness->find(button)).center());
        const QString uri = QUrl::fromLocalFile(this->folder(folder.toLatin1().constData())).toString();
        QTRY_COMPARE(m_fileManager.shown, QStringList{uri});
        QVERIFY(m_urls.opened.isEmpty());
    }

    // Without the service, the folder's file URL goes to the desktop's URL handler.
    void withoutAFileManagerTheUrlIsOpened()
    {
        QVERIFY(openRecordings());
        m_fileManager.withdraw();
        m_session.harness->mouseClick(
            QuickHarness::sceneRect(m_session.harness->find(QStringLiteral("showMoreCutFiles"))).center());
        QTRY_COMPARE(m_urls.opened.size(), 1);
        QCOMPARE(m_urls.opened.at(0), QUrl::fromLocalFile(folder("cut")));
        QVERIFY(m_fileManager.shown.isEmpty());
        QVERIFY(m_fileManager.publish(m_bus.address()));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<bool>("filled");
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
        Common::LocalSettings::SetAppThemeStyle(skin);
        if (filled)
            fillFolders();
        QVERIFY(openRecordings(1000, 700));
        if (filled)
            QTRY_VERIFY(row("downloadedEpisodesListBox", 0));
        const QString name = QStringLiteral("recordings-") + skin.toLower()
            + (filled ? QStringLiteral("-filled") : QStringLiteral("-empty"));
        QVERIFY(!m_session.savePicture(name).isEmpty());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRecordPage)

#include "tst_RecordPage.moc"
