#include "tests/helpers/TestMain.h"
#include "viewmodel/statusupdating/HandOverNodes.h"

#include <QTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using Corvane::ViewModel::StatusUpdating::HandOverNodes;
using Node = HandOverNodes::Node;

// The nodes of the status hand-over: back from the UI thread to the thread that raised, so a
// raise reuses one instead of allocating.
class TestHandOverNodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNodeGivenBackIsTakenAgainByItsOwnThreadOnly()
    {
        Node* first = nullptr;
        std::thread([&] { first = HandOverNodes::Take(); }).join();
        Node* mine = HandOverNodes::Take();
        QVERIFY(mine != first);
        HandOverNodes::Give(mine);
        // The worker has ended: its node is freed on the way back (the sanitizer build sees a leak).
        HandOverNodes::Give(first);
        QCOMPARE(HandOverNodes::Take(), mine);
        HandOverNodes::Give(mine);
    }

    void twoThreadsGetTheirOwnNodesBack()
    {
        Node* a = nullptr;
        Node* b = nullptr;
        Node* againA = nullptr;
        Node* againB = nullptr;
        bool given = false;
        std::mutex mutex;
        std::condition_variable changed;
        const auto run = [&](Node*& taken, Node*& again) {
            {
                std::unique_lock lock(mutex);
                taken = HandOverNodes::Take();
                changed.notify_all();
                changed.wait(lock, [&] { return given; });
            }
            again = HandOverNodes::Take();
            HandOverNodes::Give(again);
        };
        std::thread one(run, std::ref(a), std::ref(againA));
        std::thread two(run, std::ref(b), std::ref(againB));
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return a && b; });
            // Given back crosswise and from this thread: each still goes home.
            HandOverNodes::Give(b);
            HandOverNodes::Give(a);
            given = true;
            changed.notify_all();
        }
        one.join();
        two.join();
        QCOMPARE(againA, a);
        QCOMPARE(againB, b);
    }

    void aReusedNodeCarriesNothingOver()
    {
        Node* node = HandOverNodes::Take();
        const auto held = std::make_shared<int>(1);
        node->reaction = [held](auto&) {};
        node->status.controllerId = QStringLiteral("s1");
        node->status.playerText = QStringLiteral("PLAYER_PLAYING");
        HandOverNodes::Give(node);
        // What the reaction held goes with the hand-over, not with the next one.
        QCOMPARE(held.use_count(), 1);
        Node* again = HandOverNodes::Take();
        QCOMPARE(again, node);
        QVERIFY(!again->reaction);
        QVERIFY(again->status.controllerId.isEmpty());
        QVERIFY(again->status.playerText.isEmpty());
        QVERIFY(!again->next);
        HandOverNodes::Give(again);
    }
};

CORVANE_TEST_MAIN(TestHandOverNodes)
#include "tst_HandOverNodes.moc"
