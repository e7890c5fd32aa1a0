/*
 * Checks that the silence player starts muted and without a source, and that once
 * PlaySilenceFile() has run its silence repeats without losing the source or the mute.
 */
#include "tests/helpers/TestMain.h"
#include "viewmodel/modules/playback/SilencePlayer.h"

#include <QCoroTask>
#include <QTest>

using Corvane::Platform::MediaPlayer;
using Corvane::ViewModel::Modules::Playback::SilencePlayer;

class TestSilencePlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isMadeMutedAndWithoutASource()
    {
        SilencePlayer silence(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        QVERIFY(silence.Player());
        QCOMPARE(silence.Player()->volume(), 0.0);
        QVERIFY(!silence.Player()->hasSource());
        QCOMPARE(silence.Player()->state(), MediaPlayer::State::None);
    }

    void playsThePackagedSilenceWithoutEnd()
    {
        // Unpaced, so the four seconds end again and again at once.
        SilencePlayer silence(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=false")});
        int ended = 0;
        // The token is kept until the test returns, so that the count goes on through the wait
        // below.
        const auto token = silence.Player()->ended.subscribe([&ended] { ++ended; });
        // Runs the event loop until the coroutine is done, so the source is set by the next line.
        QCoro::waitFor(silence.PlaySilenceFile());
        QVERIFY(silence.Player()->hasSource());
        // Each end starts it again from the beginning.
        QTRY_VERIFY_WITH_TIMEOUT(ended >= 3, 30000);
        QVERIFY(silence.Player()->hasSource());
        QCOMPARE(silence.Player()->volume(), 0.0);
    }
};

CORVANE_TEST_MAIN(TestSilencePlayer)
#include "tst_SilencePlayer.moc"
