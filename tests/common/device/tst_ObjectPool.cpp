/*
 * Exercises ObjectPool, which hands out stored objects and calls its generator when it has none
 * left. The generators count their calls, so the tests can tell a reused object from a new one.
 * The last test lets several threads empty one pool at the same time.
 */
#include "common/device/ObjectPool.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

using Corvane::Common::ObjectPool;

class TestObjectPool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nullGeneratorIsRefused()
    {
        try {
            // The constructor itself must throw; with a generator accepted here, the failure would
            // surface later, at the first GetObject on an empty pool.
            ObjectPool<int> pool(nullptr);
            QFAIL("no error");
        } catch (const std::invalid_argument& error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("objectGenerator"));
        }
    }

    void emptyPoolGeneratesAndPutObjectsComeBack()
    {
        int made = 0;
        ObjectPool<std::shared_ptr<int>> pool([&made] { return std::make_shared<int>(++made); });
        QCOMPARE(*pool.GetObject(), 1);
        QCOMPARE(*pool.GetObject(), 2);
        const auto kept = std::make_shared<int>(99);
        pool.PutObject(kept);
        // Comparing shared pointers compares addresses, so this proves that the same object came
        // back, not an equal one.
        QCOMPARE(pool.GetObject(), kept);
        QCOMPARE(*pool.GetObject(), 3);
        pool.PutObject(kept);
        pool.ClearPool();
        // Had ClearPool kept the object, this would be 99; instead the generator makes its fourth.
        QCOMPARE(*pool.GetObject(), 4);
    }

    void concurrentUseLosesNothing()
    {
        std::atomic<int> made{0};
        // Generated values start at 1000 and cannot be mistaken for the pooled 0 to 63.
        ObjectPool<int> pool([&made] { return 1000 + made++; });
        for (int i = 0; i < 64; ++i)
            pool.PutObject(i);
        std::vector<std::thread> threads;
        // Sized before the threads start. Each thread appends to its own list, so the lists need
        // no lock.
        std::vector<std::vector<int>> taken(8);
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&pool, &taken, t] {
                for (int i = 0; i < 8; ++i)
                    taken[t].push_back(pool.GetObject());
            });
        }
        for (auto& thread : threads)
            thread.join();
        std::set<int> all;
        for (const auto& list : taken)
            all.insert(list.begin(), list.end());
        // 8 threads take 8 objects each, exactly the 64 stored. A value handed out twice would
        // shrink the set, and a lost one would make the generator run.
        QCOMPARE(all.size(), size_t(64));
        QCOMPARE(made.load(), 0);
    }
};

CORVANE_TEST_MAIN(TestObjectPool)
#include "tst_ObjectPool.moc"
