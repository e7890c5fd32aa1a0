/*
 * Drives the settings page inside a real main page on a virtual X display and checks both what the
 * controls show and what reaches the stored settings. Each test starts from the values written in
 * init, may store others before the page opens, then opens it through the menu button and acts by
 * clicks, property changes or direct calls to the page's handlers. Results that may arrive later
 * are polled, while values that must not have changed are compared at once. The session object
 * holds the window and the page between init and cleanup.
 */
#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
#include "common/device/Localization.h"
#include "platform/app/PlatformServices.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/PageSession.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/module/ViewsModule.h"
#include "views/pages/SettingsPage.h"
#include "views/shell/MainPage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using Common::ApplicationSettings;
using Common::LocalSettings;
using Tests::QuickHarness;
using Views::MainPage;
using Views::SettingsPage;

// Statics of one source file are initialized from top to bottom, so the temporary home is in place
// before the display starts, and both are there before main creates the application.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// The settings page in the main page, opened by its menu button.
class TestSettingsPage : public QObject {
    Q_OBJECT

    Tests::PageSession m_session;

    MainPage* page() const { return m_session.page(); }
    // Null while another page is in the frame, because the cast fails. openSettings relies on this
    // to tell whether the settings page has arrived.
    SettingsPage* settings() const { return qobject_cast<SettingsPage*>(page()->FrameView()->CurrentPage()); }
    QQuickItem* item(const char* name) const { return m_session.harness->find(QString::fromLatin1(name)); }

    // Returns true once the settings page is current and reports a positive double-tap timeout,
    // which is taken here as the sign that it is ready. A failed session start or ten seconds
    // without that state gives false, so callers wrap it in QVERIFY.
    bool openSettings(int width = 1000, int height = 900)
    {
        if (!m_session.open(width, height))
            return false;
        page()->settingsButton_Click();
        return QTest::qWaitFor([this] { return settings() && settings()->TimeoutForDoubleTapped() > 0; }, 10000);
    }

    // Scrolls the page until the item is in view, then clicks its centre.
    void clickItem(const char* name)
    {
        auto* scroll = item("settingsScrollView");
        auto* target = item(name);
        // Mapping to the content item gives a position that does not depend on how far the page is
        // scrolled now.
        const qreal top = target->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        const qreal most = qMax<qreal>(0, scroll->property("contentHeight").toReal() - scroll->height());
        // Aims to put the item a third of the way down the view, kept within the scroll range.
        // With a view of 900 and content of 2000 the limit is 1100: an item at 1500 asks for 1200
        // and gets 1100, and one at 200 asks for -100 and gets 0.
        scroll->setProperty("contentY", qBound<qreal>(0, top - scroll->height() / 3, most));
        // A failing QVERIFY marks the test as failed but returns from this helper only, so the
        // calling test runs on to its next statement.
        QVERIFY(m_session.harness->clickSettled([target] { return target; }));
    }

    // Picks the entry of that text in the named language box, as a user would.
    void choose(const char* box, const QString& name)
    {
        auto* combo = item(box);
        // The entry is looked up by its displayed text, so callers pass a localized name and not a
        // language code. An absent name gives -1, which would clear the selection if it were set.
        const int index = combo->property("model").toStringList().indexOf(name);
        QVERIFY2(index >= 0, qPrintable(name));
        combo->setProperty("currentIndex", index);
    }

    // Types into the length box as a user would end a key press: the text, then a key release.
    void typeLength(const QString& text)
    {
        auto* box = item("filterShortRecordingsLength");
        // The key event goes to the window, which hands it to the item with the focus; without
        // this line the box would not receive it.
        box->forceActiveFocus();
        box->setProperty("text", text);
        // End moves the cursor and leaves the text alone, so the box handles exactly the text set
        // above. keyClick sends a press and a release.
        QTest::keyClick(&m_session.harness->view(), Qt::Key_End);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_session.start()); }

    // Settings outlive a single test, so each one the tests rely on is put back here. Tests that
    // need another value store it after this and before openSettings.
    void init()
    {
        LocalSettings::SetAppThemeStyle(QStringLiteral("Light"));
        ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("1"));
        ApplicationSettings::SetMinimumLengthOfRecordedSong(QStringLiteral("35"));
        ApplicationSettings::SetPodcastPrimaryLanguage(QStringLiteral("en"));
        ApplicationSettings::SetPodcastSecondaryLanguage(QString());
        ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(QStringLiteral("0"));
        m_session.prepare();
    }

    void cleanup() { QVERIFY(m_session.end()); }

    // The stored and the shown text are separate columns because they can differ: " 40 " is stored
    // as "40" while the box keeps its blanks, and "12a" stores "0" while the box becomes empty.
    void lengthBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blanks around a number are dropped") << " 40 "
                                                            << "40"
                                                            << " 40 ";
        QTest::newRow("letters empty the box and store 0") << "12a"
                                                           << "0"
                                                           << "";
        QTest::newRow("leading zeros are dropped") << "007"
                                                   << "7"
                                                   << "007";
        QTest::newRow("the last digit deleted stores 0") << ""
                                                         << "0"
                                                         << "";
        QTest::newRow("a negative length is stored as typed") << "-5"
                                                              << "-5"
                                                              << "-5";
        // 99999999999 is above 2147483647, the largest signed 32-bit number, so it is treated like
        // text that is no number.
        QTest::newRow("beyond 32 bits empties the box") << "99999999999"
                                                        << "0"
                                                        << "";
    }
    void lengthBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QVERIFY(openSettings());
        // Confirms that the box starts from the stored 35, so a later "0" or an empty box must
        // come from the typing.
        QCOMPARE(item("filterShortRecordingsLength")->property("text").toString(), QStringLiteral("35"));
        typeLength(typed);
        QCOMPARE(ApplicationSettings::MinimumLengthOfRecordedSong(), stored);
        QCOMPARE(item("filterShortRecordingsLength")->property("text").toString(), shown);
    }

    // Off stores "0", which the recorder reads as "keep every song", and disables the box; the
    // length stays.
    void filterSwitch()
    {
        QVERIFY(openSettings());
        auto* toggle = item("toggleFilterShortRecordings");
        QVERIFY(toggle->property("checked").toBool());
        QVERIFY(item("filterShortRecordingsLength")->isEnabled());
        QVERIFY(m_session.harness->clickSettled([toggle] { return toggle; }));
        // The click is handled through the event loop, so the stored value is polled. Once it has
        // changed, the box's state and the length are compared at once.
        QTRY_COMPARE(ApplicationSettings::UseMinimumLengthOfRecordedSong(), QStringLiteral("0"));
        QVERIFY(!item("filterShortRecordingsLength")->isEnabled());
        QCOMPARE(ApplicationSettings::MinimumLengthOfRecordedSong(), QStringLiteral("35"));
        // The second click proves that the way back works too: the flag returns to "1" and the box
        // can be used again.
        QVERIFY(m_session.harness->clickSettled([toggle] { return toggle; }));
        QTRY_COMPARE(ApplicationSettings::UseMinimumLengthOfRecordedSong(), QStringLiteral("1"));
        QVERIFY(item("filterShortRecordingsLength")->isEnabled());
    }

    // Another theme is stored with the notice; the stored one again shows none.
    void themeNotice()
    {
        QVERIFY(openSettings());
        QVERIFY(item("lightRadioButton")->property("checked").toBool());
        // The notice has to be empty before the click; otherwise the check for a text afterwards
        // would prove nothing.
        QCOMPARE(settings()->ModeText(), QString());
        QVERIFY(m_session.harness->clickSettled(QStringLiteral("darkRadioButton")));
        QTRY_COMPARE(LocalSettings::AppThemeStyle(), QStringLiteral("Dark"));
        QVERIFY(!settings()->ModeText().isEmpty());
        QVERIFY(item("modeTextBlock")->isVisible());
    }

    // Two of the four layouts have no button on this page, so both buttons stay unchecked for
    // them. Those rows would reveal a page that falls back to a button and stores that choice
    // while opening.
    void storedLayout_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("spaced");
        QTest::addColumn<bool>("list");
        QTest::newRow("small tiles check neither button") << "SmallTiles" << false << false;
        QTest::newRow("large tiles check neither button") << "LargeTiles" << false << false;
        QTest::newRow("spaced tiles check their button") << "SpacedTiles" << true << false;
        QTest::newRow("a list checks the list button") << "List" << false << true;
    }
    // Opening the page writes no layout.
    void storedLayout()
    {
        QFETCH(QString, stored);
        QFETCH(bool, spaced);
        QFETCH(bool, list);
        // Stored before the page opens and in place of init's SpacedTiles, so that the buttons
        // take their first state from it.
        ApplicationSettings::SetLayoutStyle(stored);
        QVERIFY(openSettings());
        QCOMPARE(item("spacedTilesRadioButton")->property("checked").toBool(), spaced);
        QCOMPARE(item("listRadioButton")->property("checked").toBool(), list);
        // Has to come before the click below, which changes the layout on purpose.
        QCOMPARE(ApplicationSettings::LayoutStyle(), stored);
        clickItem("listRadioButton");
        QTRY_COMPARE(ApplicationSettings::LayoutStyle(), QStringLiteral("List"));
    }

    // The dialog's answer is stored as the folder; a cancel (no folder) changes nothing.
    void folderChange()
    {
        QVERIFY(openSettings());
        QTemporaryDir picked;
        const QString before = ApplicationSettings::LocationPodcasts();
        // An empty URL stands for a cancelled dialog. It comes first, while the stored folder is
        // still the one read above.
        settings()->LocationChange_Picked(QStringLiteral("LocationPodcasts"), QUrl());
        QCOMPARE(ApplicationSettings::LocationPodcasts(), before);
        // The handler takes a URL but the setting holds a plain local path, so the comparison
        // below also covers the conversion.
        settings()->LocationChange_Picked(QStringLiteral("LocationPodcasts"), QUrl::fromLocalFile(picked.path()));
        QCOMPARE(ApplicationSettings::LocationPodcasts(), picked.path());
        QVERIFY(!ApplicationSettings::LocationPodcastsToken().isEmpty());
        QTRY_COMPARE(item("LocationPodcasts")->property("text").toString(), picked.path());
    }

    void folderChangeThroughTheDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a folder picked in the dialog is stored with its token") << true;
        QTest::newRow("a cancelled dialog stores nothing") << false;
    }
    // Change opens the folder dialog; its answer, given here as a user would, decides.
    void folderChangeThroughTheDialog()
    {
        QFETCH(bool, accepted);
        QVERIFY(openSettings());
        QTemporaryDir picked;
        const QString before = ApplicationSettings::LocationPodcasts();
        // A token may already be stored for the old folder, so the accepted case also checks that
        // the token differs from this one.
        const QString tokenBefore = ApplicationSettings::LocationPodcastsToken();
        clickItem("LocationPodcastsChange");
        auto* dialog = settings()->findChild<QObject*>(QStringLiteral("folderDialog"));
        QVERIFY(dialog);
        // The dialog opens some time after the click; answering it before it is visible would not
        // be what a user can do.
        QTRY_VERIFY(dialog->property("visible").toBool());
        if (accepted) {
            // The dialog is answered through its properties and its accept method, so the test
            // does not depend on how the dialog draws its list of folders.
            QVERIFY(dialog->setProperty("currentFolder", QUrl::fromLocalFile(picked.path())));
            QVERIFY(dialog->setProperty("selectedFolder", QUrl::fromLocalFile(picked.path())));
            QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
            QTRY_COMPARE(ApplicationSettings::LocationPodcasts(), picked.path());
            QVERIFY(!ApplicationSettings::LocationPodcastsToken().isEmpty());
            QVERIFY(ApplicationSettings::LocationPodcastsToken() != tokenBefore);
            QTRY_COMPARE(item("LocationPodcasts")->property("text").toString(), picked.path());
        } else {
            QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
            // Waits until the dialog has closed before comparing. A check made earlier could pass
            // simply because the answer had not been handled yet.
            QTRY_VERIFY(!dialog->property("visible").toBool());
            QCOMPARE(ApplicationSettings::LocationPodcasts(), before);
            QCOMPARE(ApplicationSettings::LocationPodcastsToken(), tokenBefore);
        }
    }

    // The third tap on the about text opens the developer page.
    void thirdTapOpensTheDebugPage()
    {
        QVERIFY(openSettings());
        clickItem("aboutText");
        clickItem("aboutText");
        // After two taps the page must still be the settings page, so a count that fires too early
        // fails here and not unnoticed at the end.
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SettingsPage"));
        clickItem("aboutText");
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DebugPage"));
    }

    // The boxes offer the listed languages; the secondary one starts with the off entry.
    void languageBoxes()
    {
        QVERIFY(openSettings());
        const QStringList primary = item("podcastLanguageCombobox")->property("model").toStringList();
        const QStringList secondary = item("podcastSecondaryLanguageCombobox")->property("model").toStringList();
        QVERIFY(primary.size() > 1);
        QCOMPARE(primary.first(), Common::Localization::GetString(QStringLiteral("langEnglish")));
        QCOMPARE(secondary.first(), Common::Localization::GetString(QStringLiteral("settingsPage_podcastSecondaryLanguageOff")));
        // The secondary list is the primary one moved down by one entry: English is at index 0 in
        // the first box and at index 1 in the second.
        QCOMPARE(secondary.mid(1), primary);
        QCOMPARE(item("podcastSecondaryLanguageCombobox")->property("currentIndex").toInt(), 0);
    }

    // Each row names the box and the localization key of the entry to pick, followed by the three
    // settings expected afterwards. The primary row also shows that picking there leaves the
    // secondary language empty and its flag at "0".
    void languageChoice_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("nameKey");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("inUse");
        QTest::newRow("a primary language stores its code") << "podcastLanguageCombobox"
                                                            << "langGerman"
                                                            << "de" << "" << "0";
        QTest::newRow("a secondary language stores its code and 1") << "podcastSecondaryLanguageCombobox"
                                                                    << "langFrench"
                                                                    << "en" << "fr" << "1";
        QTest::newRow("the secondary off entry stores nothing and 0") << "podcastSecondaryLanguageCombobox"
                                                                      << "settingsPage_podcastSecondaryLanguageOff"
                                                                      << "en" << "" << "0";
    }
    void languageChoice()
    {
        QFETCH(QString, box);
        QFETCH(QString, nameKey);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(QString, inUse);
        // The off case switches a stored language off.
        ApplicationSettings::SetPodcastSecondaryLanguage(QStringLiteral("it"));
        ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(QStringLiteral("1"));
        // Rows that pick a language start with no secondary language, so the expected "fr" and "1"
        // can only come from the choice. The off row keeps "it" and "1", which gives it something
        // to clear.
        if (nameKey != u"settingsPage_podcastSecondaryLanguageOff") {
            ApplicationSettings::SetPodcastSecondaryLanguage(QString());
            ApplicationSettings::SetIsPodcastSecondaryLanguageInUse(QStringLiteral("0"));
        }
        QVERIFY(openSettings());
        // The page is already open with the prepared values, so this is a change of index and not
        // the box's first selection.
        choose(box.toLatin1().constData(), Common::Localization::GetString(nameKey));
        // Polls the primary code and then compares the other two at once. In the secondary rows
        // the expected primary "en" is already stored, so this line does not wait there.
        QTRY_COMPARE(ApplicationSettings::PodcastPrimaryLanguage(), primary);
        QCOMPARE(ApplicationSettings::PodcastSecondaryLanguage(), secondary);
        QCOMPARE(ApplicationSettings::IsPodcastSecondaryLanguageInUse(), inUse);
    }

    // A stored code the list lacks shows as English and stays stored: the boxes' first
    // selections store nothing.
    void unknownStoredCodeShowsEnglish()
    {
        ApplicationSettings::SetPodcastPrimaryLanguage(QStringLiteral("xx"));
        // A language is stored while init has left its flag at "0". The box still shows German, so
        // the displayed entry follows the code and not the flag.
        ApplicationSettings::SetPodcastSecondaryLanguage(QStringLiteral("de"));
        QVERIFY(openSettings());
        QCOMPARE(settings()->SelectedPodcastLanguage(), Common::Localization::GetString(QStringLiteral("langEnglish")));
        QCOMPARE(item("podcastLanguageCombobox")->property("currentText").toString(),
                 Common::Localization::GetString(QStringLiteral("langEnglish")));
        QCOMPARE(item("podcastSecondaryLanguageCombobox")->property("currentText").toString(),
                 Common::Localization::GetString(QStringLiteral("langGerman")));
        QCOMPARE(ApplicationSettings::PodcastPrimaryLanguage(), QStringLiteral("xx"));
        // Picking a secondary language sets this flag to "1", as languageChoice shows. A "0" here
        // therefore means that filling the box was not taken for a choice.
        QCOMPARE(ApplicationSettings::IsPodcastSecondaryLanguageInUse(), QStringLiteral("0"));
    }

    // A reset that cannot make the library folder (the music library lies below a regular
    // file, which even root cannot get past) shows the library error; the shown path stays.
    void resetFailureShowsTheLibraryError()
    {
        QVERIFY(openSettings());
        // Read before the reset, since both the box and the setting are compared with it after the
        // failure.
        const QString shown = item("LocationRecordedTracks")->property("text").toString();
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The music library as the platform sees it from now on.
        const Platform::PlatformServices services({}, {},
                                                  Platform::StorageRoots{{}, {}, blocker.fileName() + "/Music", {}});

        clickItem("LocationRecordedTracksReset");
        QTRY_VERIFY(page()->Dialogs()->IsOpen());
        QCOMPARE(page()->Dialogs()->Title(), Common::Localization::GetString(QStringLiteral("error_FolderError_Title")));
        QCOMPARE(item("LocationRecordedTracks")->property("text").toString(), shown);
        QCOMPARE(ApplicationSettings::LocationRecordedTracks(), shown);
        // Answers the dialog directly. Until then the reset is still waiting for it, and that wait
        // must not outlast the test.
        page()->Dialogs()->finish(2, QString());
        // The reset's wait on the dialog ends too.
        QTRY_COMPARE(page()->Dialogs()->Pending(), 0);
        QVERIFY(!page()->Dialogs()->IsOpen());
    }

    // One width for each of the three states. The narrow and snapped rows have the same single
    // column, so the state name is what tells them apart.
    void sizeStates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("columns");
        QTest::newRow("a wide page shows two columns") << 1000 << "WideState" << 2;
        QTest::newRow("a narrow page shows one") << 700 << "NarrowState" << 1;
        QTest::newRow("a snapped page shows one, tighter") << 400 << "SnappedState" << 1;
    }
    void sizeStates()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        QFETCH(int, columns);
        QVERIFY(openSettings(width, 800));
        // The state may follow the window's size a little later, so it is polled; the column count
        // is compared once the state is right.
        QTRY_COMPARE(settings()->property("sizeState").toString(), state);
        QCOMPARE(settings()->property("columns").toInt(), columns);
        // Every section fits the page.
        for (const char* name : {"PodcastsPanel", "AboutPanel"}) {
            const QRectF section = QuickHarness::sceneRect(item(name));
            // Positions are fractional, so half a pixel is allowed: on the 400 wide page a right
            // edge of 400.5 passes and 401 does not.
            QVERIFY2(section.right() <= width + 0.5, name);
        }
    }

    // Two skins times three widths give six rows. addRow builds each row's name from the skin,
    // which keeps the names distinct.
    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("size");
        for (const char* skin : {"Light", "Dark"}) {
            QTest::addRow("%s wide", skin) << QString::fromLatin1(skin) << 1000 << "wide";
            QTest::addRow("%s narrow", skin) << QString::fromLatin1(skin) << 700 << "narrow";
            QTest::addRow("%s snapped", skin) << QString::fromLatin1(skin) << 400 << "snapped";
        }
    }
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        QFETCH(QString, size);
        // Replaces the Light theme from init, and does so before the window opens so that the page
        // is built in the wanted skin.
        LocalSettings::SetAppThemeStyle(skin);
        QVERIFY(openSettings(width, 900));
        const QString name = QStringLiteral("settings-") + skin.toLower();
        // The wide picture carries no size in its name: Light gives "settings-light" when wide and
        // "settings-light-narrow" when narrow. An empty result means that no picture was saved.
        QVERIFY(!m_session.savePicture(size == u"wide" ? name : name + u'-' + size).isEmpty());
    }
};

// Uses a QGuiApplication because the test shows windows. The include after it brings in the
// meta-object code for the class, which Qt needs here because a Q_OBJECT class is declared in a
// source file.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSettingsPage)

#include "tst_SettingsPage.moc"
