#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/settings/ApplicationSettings.h"
#include "common/settings/LocalSettings.h"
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
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane;
using Common::ApplicationSettings;
using Common::LocalSettings;
using Tests::QuickHarness;
using Views::MainPage;
using Views::SettingsPage;

static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

// The settings page in the main page, opened by its menu button.
class TestSettingsPage : public QObject {
    Q_OBJECT

    Tests::PageSession m_session;

    MainPage* page() const { return m_session.page(); }
    SettingsPage* settings() const { return qobject_cast<SettingsPage*>(page()->FrameView()->CurrentPage()); }
    QQuickItem* item(const char* name) const { return m_session.harness->find(QString::fromLatin1(name)); }

    bool openSettings()
    {
        if (!m_session.open(1000, 900))
            return false;
        page()->settingsButton_Click();
        return QTest::qWaitFor([this] { return settings() && settings()->TimeoutForDoubleTapped() > 0; }, 10000);
    }

    // Types into the length box as a user would end a key press: the text, then a key release.
    void typeLength(const QString& text)
    {
        auto* box = item("filterShortRecordingsLength");
        box->forceActiveFocus();
        box->setProperty("text", text);
        QTest::keyClick(&m_session.harness->view(), Qt::Key_End);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_session.start()); }

    void init()
    {
        LocalSettings::SetAppThemeStyle(QStringLiteral("Light"));
        ApplicationSettings::SetLayoutStyle(QStringLiteral("SpacedTiles"));
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("1"));
        ApplicationSettings::SetMinimumLengthOfRecordedSong(QStringLiteral("35"));
        m_session.prepare();
    }

    void cleanup() { QVERIFY(m_session.end()); }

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
        m_session.harness->mouseClick(QuickHarness::sceneRect(toggle).center());
        QTRY_COMPARE(ApplicationSettings::UseMinimumLengthOfRecordedSong(), QStringLiteral("0"));
        QVERIFY(!item("filterShortRecordingsLength")->isEnabled());
        QCOMPARE(ApplicationSettings::MinimumLengthOfRecordedSong(), QStringLiteral("35"));
        m_session.harness->mouseClick(QuickHarness::sceneRect(toggle).center());
        QTRY_COMPARE(ApplicationSettings::UseMinimumLengthOfRecordedSong(), QStringLiteral("1"));
        QVERIFY(item("filterShortRecordingsLength")->isEnabled());
    }

    // Another theme is stored with the notice; the stored one again shows none.
    void themeNotice()
    {
        QVERIFY(openSettings());
        QVERIFY(item("lightRadioButton")->property("checked").toBool());
        QCOMPARE(settings()->ModeText(), QString());
        m_session.harness->mouseClick(QuickHarness::sceneRect(item("darkRadioButton")).center());
        QTRY_COMPARE(LocalSettings::AppThemeStyle(), QStringLiteral("Dark"));
        QVERIFY(!settings()->ModeText().isEmpty());
        QVERIFY(item("modeTextBlock")->isVisible());
    }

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
        ApplicationSettings::SetLayoutStyle(stored);
        QVERIFY(openSettings());
        QCOMPARE(item("spacedTilesRadioButton")->property("checked").toBool(), spaced);
        QCOMPARE(item("listRadioButton")->property("checked").toBool(), list);
        QCOMPARE(ApplicationSettings::LayoutStyle(), stored);
        m_session.harness->mouseClick(QuickHarness::sceneRect(item("listRadioButton")).center());
        QTRY_COMPARE(ApplicationSettings::LayoutStyle(), QStringLiteral("List"));
    }

    // The dialog's answer is stored as the folder; a cancel (no folder) changes nothing.
    void folderChange()
    {
        QVERIFY(openSettings());
        QTemporaryDir picked;
        const QString before = ApplicationSettings::LocationPodcasts();
        settings()->LocationChange_Picked(QStringLiteral("LocationPodcasts"), QUrl());
        QCOMPARE(ApplicationSettings::LocationPodcasts(), before);
        settings()->LocationChange_Picked(QStringLiteral("LocationPodcasts"), QUrl::fromLocalFile(picked.path()));
        QCOMPARE(ApplicationSettings::LocationPodcasts(), picked.path());
        QVERIFY(!ApplicationSettings::LocationPodcastsToken().isEmpty());
        QTRY_COMPARE(item("LocationPodcasts")->property("text").toString(), picked.path());
    }

    // The third tap on the about text opens the developer page.
    void thirdTapOpensTheDebugPage()
    {
        QVERIFY(openSettings());
        const QPointF about = QuickHarness::sceneRect(item("aboutText")).center();
        m_session.harness->mouseClick(about);
        m_session.harness->mouseClick(about);
        QCOMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("SettingsPage"));
        m_session.harness->mouseClick(about);
        QTRY_COMPARE(page()->FrameView()->CurrentRegisteredName(), QStringLiteral("DebugPage"));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Light") << "Light";
        QTest::newRow("Dark") << "Dark";
    }
    void screenshots()
    {
        QFETCH(QString, skin);
        LocalSettings::SetAppThemeStyle(skin);
        QVERIFY(openSettings());
        QVERIFY(!m_session.savePicture(QStringLiteral("settings-") + skin.toLower()).isEmpty());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSettingsPage)

#include "tst_SettingsPage.moc"
