/*
 * Checks how start arguments become launch parameters, along two ways in: a command line through
 * fromCommandLine, and an action name with its parameter list through fromAction. Both give a
 * LaunchArguments holding an optional kind and id, plus a refusal text that stays empty when the
 * parameters are taken. Qt Test runs each slot once per row of the slot with the same name ending
 * in _data, and hands the values over by column name. The cases share no state, so their order
 * does not matter.
 */
#include "tests/helpers/TestMain.h"
#include "views/app/LaunchArguments.h"

#include <QTest>

using Corvane::Views::LaunchArguments;

class TestLaunchArguments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Row values fill the columns by position, so a new column needs a value at the same place in
    // every row.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("kind"); // empty: no launch parameters
        QTest::addColumn<QString>("tileId");
        QTest::addColumn<QStringList>("ignored");
        const QString program = QStringLiteral("corvane");
        QTest::newRow("a plain start has no parameters")
            << QStringList{program} << QString() << QString() << QStringList{};
        // The option is present here with an empty value; the next row leaves the option out. Both
        // must end without parameters.
        QTest::newRow("a radio tile without an id gives none")
            << QStringList{program, "--tile-args", "radio", "--tile-id", ""} << QString() << QString() << QStringList{};
        QTest::newRow("a radio tile without the id option gives none")
            << QStringList{program, "--tile-args", "radio"} << QString() << QString() << QStringList{};
        QTest::newRow("a podcast tile with its id")
            << QStringList{program, "--tile-args", "podcast", "--tile-id", "42"} << QStringLiteral("podcast")
            << QStringLiteral("42") << QStringList{};
        QTest::newRow("the joined form of the options")
            << QStringList{program, "--tile-args=radio", "--tile-id=1001"} << QStringLiteral("radio")
            << QStringLiteral("1001") << QStringList{};
        QTest::newRow("the kind's letter case counts") << QStringList{program, "--tile-args", "Radio", "--tile-id", "1"}
                                                       << QString() << QString() << QStringList{};
        QTest::newRow("an unknown kind gives none") << QStringList{program, "--tile-args", "episode", "--tile-id", "1"}
                                                    << QString() << QString() << QStringList{};
        // An unknown option must not swallow the word after it, or --tile-args would be lost
        // behind --fullscreen. It is reported by name alone: "--x=1" is listed as "--x".
        QTest::newRow("unknown options are ignored, the tile pair still counts")
            << QStringList{program, "--fullscreen", "--tile-args", "radio", "--tile-id", "7", "--x=1"}
            << QStringLiteral("radio") << QStringLiteral("7") << QStringList{"--fullscreen", "--x"};
        QTest::newRow("loose words are ignored")
            << QStringList{program, "file.mp3"} << QString() << QString() << QStringList{"file.mp3"};
        // The cap is inclusive. Building the id from the constant keeps this row and the next on
        // either side of the limit if it changes.
        QTest::newRow("an id at the length cap is taken")
            << QStringList{program, "--tile-args", "radio", "--tile-id",
                           QString(LaunchArguments::MaxTileIdLength, u'9')}
            << QStringLiteral("radio") << QString(LaunchArguments::MaxTileIdLength, u'9') << QStringList{};
        QTest::newRow("an id over the length cap gives none")
            << QStringList{program, "--tile-args", "radio", "--tile-id",
                           QString(LaunchArguments::MaxTileIdLength + 1, u'9')}
            << QString() << QString() << QStringList{};
        // The id must come back character for character, so code that puts it into a request has
        // to encode it there.
        QTest::newRow("an id is kept as it came, to be encoded where it is sent")
            << QStringList{program, "--tile-args", "radio", "--tile-id", "a&b=c/../d"} << QStringLiteral("radio")
            << QStringLiteral("a&b=c/../d") << QStringList{};
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, kind);
        QFETCH(QString, tileId);
        QFETCH(QStringList, ignored);
        const LaunchArguments launch = LaunchArguments::fromCommandLine(arguments);
        // A mismatch ends the row here, so the block below runs just for rows that expect
        // parameters. For "Radio" the kind is empty, both sides are false and the block is
        // skipped.
        QCOMPARE(launch.parameters().has_value(), !kind.isEmpty());
        if (launch.parameters()) {
            QCOMPARE(launch.parameters()->Arguments, kind);
            QCOMPARE(launch.parameters()->TileId, tileId);
            QVERIFY(launch.refusal().isEmpty());
        }
        // Compared outside the block because words can be ignored without any parameters, as with
        // "file.mp3".
        QCOMPARE(launch.ignored(), ignored);
    }

    // An empty refusal alone does not prove that parameters exist: a plain start has neither. The
    // texts are matched by a fragment, so the wording around it may change.
    void refusalsSayWhy()
    {
        const QString program = QStringLiteral("corvane");
        QVERIFY(LaunchArguments::fromCommandLine({program}).refusal().isEmpty());
        QVERIFY(LaunchArguments::fromCommandLine({program, "--tile-args", "Radio", "--tile-id", "1"})
                    .refusal()
                    .contains(QStringLiteral("tile kind")));
        QVERIFY(LaunchArguments::fromCommandLine({program, "--tile-args", "radio", "--tile-id", ""})
                    .refusal()
                    .contains(QStringLiteral("no id")));
    }

    void laterStartAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("parameter");
        QTest::addColumn<bool>("taken");
        QTest::newRow("radio with its id") << QStringLiteral("radio") << QStringList{"5"} << true;
        QTest::newRow("podcast with its id") << QStringLiteral("podcast") << QStringList{"42"} << true;
        QTest::newRow("the action's letter case counts") << QStringLiteral("Podcast") << QStringList{"42"} << false;
        QTest::newRow("no id") << QStringLiteral("radio") << QStringList{} << false;
        QTest::newRow("an empty id (a parameter that was no text)")
            << QStringLiteral("radio") << QStringList{""} << false;
        QTest::newRow("another action") << QStringLiteral("quit") << QStringList{"1"} << false;
        QTest::newRow("an id over the cap")
            << QStringLiteral("radio") << QStringList{QString(LaunchArguments::MaxTileIdLength + 1, u'1')} << false;
    }
    void laterStartAction()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, parameter);
        QFETCH(bool, taken);
        const LaunchArguments launch = LaunchArguments::fromAction(action, parameter);
        QCOMPARE(launch.parameters().has_value(), taken);
        // Unlike a plain command line, an action that is not taken must give a reason: "quit" with
        // "1" has no parameters and a refusal that is not empty.
        QCOMPARE(launch.refusal().isEmpty(), taken);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file, not
// in a header.
CORVANE_TEST_MAIN(TestLaunchArguments)
#include "tst_LaunchArguments.moc"
