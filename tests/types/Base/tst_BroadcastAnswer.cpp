/*
 * Checks how an answer record tells which kind of item, list page or single page it holds. The
 * tests put records straight into its three shared pointers and then ask the templated presence
 * queries, which compare the type asked for with the type of the object really held. An empty
 * pointer answers no to the queries tried here.
 */
#include "types/Base/BroadcastAnswer.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using namespace Corvane::Types;
using Base::BroadcastAnswer;

class TestBroadcastAnswer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyAnswerHoldsNothing()
    {
        const BroadcastAnswer answer;
        QVERIFY(!answer.IsBaseItemPresent<Base::BroadcastBaseItem>());
        QVERIFY(!answer.IsListViewPresent<Radio::BroadcastRadioListView>());
        QVERIFY(!answer.IsSingleViewPresent<Base::BroadcastSingleView>());
        // TYPE starts as a null string, which isNull tells apart from an empty one.
        QVERIFY(answer.TYPE.isNull());
    }

    // The kind must match exactly: a derived record is not its base.
    void exactKinds()
    {
        BroadcastAnswer answer;
        // The three pointers are filled together, so each query has to look only at its own one.
        answer.BroadcastSingleViewAnswer = std::make_shared<Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
        answer.BroadcastListViewAnswer = std::make_shared<Radio::BroadcastRadioListView>();
        answer.BroadcastItem = std::make_shared<Radio::BroadcastRadioListItem>();
        QVERIFY(answer.IsSingleViewPresent<Podcast::Episode::BroadcastPodcastSingleEpisodeView>());
        QVERIFY(!answer.IsSingleViewPresent<Base::BroadcastSingleView>());
        QVERIFY(answer.IsListViewPresent<Radio::BroadcastRadioListView>());
        QVERIFY(!answer.IsListViewPresent<Base::BroadcastListView>());
        QVERIFY(answer.IsBaseItemPresent<Radio::BroadcastRadioListItem>());
        QVERIFY(!answer.IsBaseItemPresent<Base::BroadcastBaseItem>());
    }
};

CORVANE_TEST_MAIN(TestBroadcastAnswer)
#include "tst_BroadcastAnswer.moc"
