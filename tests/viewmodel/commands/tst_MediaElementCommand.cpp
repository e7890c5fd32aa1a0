/*
 * Checks how the footer's command turns its parameter into an action. A known word leads to one
 * playback call, a menu object is told to pop up, and other values do nothing. The tests build the
 * command directly on a recording double, or on a null pointer, and compare the recorded calls.
 * Failures and deactivation are covered as well.
 */
#include "tests/helpers/RecordingPlaybackCommands.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/commands/MediaElementCommand.h"

#include <QTest>

using namespace Corvane;
using ViewModel::MediaElementCommand;

namespace {

// A button's own menu as the footer hands it over.
class ScriptedMenu : public QObject {
    Q_OBJECT

public:
    int popups = 0;
    // Invokable because the command receives a bare QObject and cannot know this class, so the
    // method has to be found by name.
    Q_INVOKABLE void popup() { ++popups; }
};

} // namespace

class TestMediaElementCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void execute_data()
    {
        QTest::addColumn<QVariant>("parameter");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("PlayPause: the footer's play, pause or stop")
            << QVariant(QStringLiteral("PlayPause")) << QStringList{"FooterPlayPauseStopButtonClick"};
        // Next and Previous differ in the first number alone: 3 here, 4 below. The origin "footer"
        // and the flags 1 0 1 are the same.
        QTest::newRow("Next: to the next item from the footer, playing at once")
            << QVariant(QStringLiteral("Next")) << QStringList{"NavigateNextPreviouse 3 footer 1 0 1"};
        QTest::newRow("Previous: the same flags the other way")
            << QVariant(QStringLiteral("Previous")) << QStringList{"NavigateNextPreviouse 4 footer 1 0 1"};
        QTest::newRow("Mute") << QVariant(QStringLiteral("Mute")) << QStringList{"MuteUnmutePlayback"};
        QTest::newRow("Repeat") << QVariant(QStringLiteral("Repeat")) << QStringList{"SwitchRepeatOption"};
        // The words are compared with regard to letter case, so "PlayPause" acts and "playpause"
        // does not.
        QTest::newRow("the word in other letter case is no action")
            << QVariant(QStringLiteral("playpause")) << QStringList{};
        QTest::newRow("Pause is no action") << QVariant(QStringLiteral("Pause")) << QStringList{};
        QTest::newRow("Stop is no action") << QVariant(QStringLiteral("Stop")) << QStringList{};
        QTest::newRow("the empty text is no action") << QVariant(QString()) << QStringList{};
        QTest::newRow("a number is no action") << QVariant(3) << QStringList{};
        QTest::newRow("nothing is no action") << QVariant() << QStringList{};
    }
    void execute()
    {
        QFETCH(QVariant, parameter);
        QFETCH(QStringList, calls);
        Tests::RecordingPlaybackCommands playback;
        MediaElementCommand command(&playback);
        // True for the rows without an action too; the choice is made inside Execute.
        QVERIFY(command.CanExecute(parameter));
        QVERIFY(QMetaObject::invokeMethod(&command, "Execute", Q_ARG(QVariant, parameter)));
        QTRY_COMPARE(playback.calls, calls);
    }

    void withoutPlaybackModuleOnlyMenusOpen()
    {
        MediaElementCommand command(nullptr);
        QVERIFY(!command.CanExecute(QStringLiteral("PlayPause")));
        // Execute must return here without touching the null playback pointer, even though the
        // caller ignored CanExecute.
        command.Execute(QStringLiteral("PlayPause"));
        ScriptedMenu menu;
        // The cast makes the variant hold a QObject pointer; without it the variant would carry
        // the type of the test's own class.
        command.Execute(QVariant::fromValue(static_cast<QObject*>(&menu)));
        // Compared at once, without waiting: the menu opens within the Execute call.
        QCOMPARE(menu.popups, 1);
    }

    void menuOpensWithoutPlaybackCall()
    {
        Tests::RecordingPlaybackCommands playback;
        MediaElementCommand command(&playback);
        ScriptedMenu menu;
        command.Execute(QVariant::fromValue(static_cast<QObject*>(&menu)));
        QCOMPARE(menu.popups, 1);
        QVERIFY(playback.calls.isEmpty());
    }

    // A failing switch is logged; the caller goes on.
    void failuresDoNotReachTheCaller()
    {
        Tests::RecordingPlaybackCommands playback;
        playback.throwing = true;
        MediaElementCommand command(&playback);
        // Both calls throw. The second one being recorded after the first shows that a failure
        // neither escapes Execute nor blocks the next action.
        command.Execute(QStringLiteral("Repeat"));
        command.Execute(QStringLiteral("Next"));
        QTRY_COMPARE(playback.calls, (QStringList{"SwitchRepeatOption", "NavigateNextPreviouse 3 footer 1 0 1"}));
    }

    void deactivatedDoesNothing()
    {
        Tests::RecordingPlaybackCommands playback;
        MediaElementCommand command(&playback);
        // The playback pointer is still valid here, so the missing call is due to the
        // deactivation.
        command.deactivate();
        command.Execute(QStringLiteral("Mute"));
        QVERIFY(playback.calls.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestMediaElementCommand)
#include "tst_MediaElementCommand.moc"
