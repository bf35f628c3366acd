// Work on the thread pool taken back in the order it was given: what the
// exports rely on to write the cards in list order.

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "services/OrderedWork.h"

using namespace brevann;

TEST(OrderedWorkTest, ResultsComeBackInTheOrderGivenWhateverFinishesFirst)
{
    OrderedWork<int> work;
    std::vector<int> taken;
    const int jobs = 40;
    for (int i = 0; i < jobs; ++i) {
        // Early jobs take longest, so later ones finish before them.
        work.submit([i] {
            QThread::usleep(static_cast<unsigned long>((i % 4 == 0 ? 3000 : 0)));
            return i;
        });
        while (work.full())
            taken.push_back(work.takeFirst());
    }
    while (!work.isEmpty())
        taken.push_back(work.takeFirst());
    std::vector<int> expected(jobs);
    for (int i = 0; i < jobs; ++i)
        expected[i] = i;
    EXPECT_EQ(taken, expected);
}

TEST(OrderedWorkTest, AJobsErrorComesBackWithItsResultAndLaterJobsStillRun)
{
    std::atomic<int> ran{0};
    {
        OrderedWork<int> work;
        work.submit([&] {
            ++ran;
            return 1;
        });
        work.submit([&]() -> int {
            ++ran;
            throw std::runtime_error("damaged");
        });
        work.submit([&] {
            ++ran;
            return 3;
        });
        EXPECT_EQ(work.takeFirst(), 1);
        EXPECT_THROW(work.takeFirst(), std::runtime_error);
        // Left untaken: the work waits for it before it goes.
    }
    EXPECT_EQ(ran.load(), 3);
}

TEST(OrderedBatchesTest, EveryItemIsTakenOnceInOrderAcrossBatchesAndTheLastPartOne)
{
    for (const size_t batchSize : {size_t(1), size_t(3), size_t(8)}) {
        std::vector<int> taken;
        OrderedBatches<int, int> work(
            [](int& item) {
                // Early items take longest, so later batches finish first.
                QThread::usleep(static_cast<unsigned long>(item % 5 == 0 ? 2000 : 0));
                return item * 10;
            },
            [&](int& result) { taken.push_back(result); }, batchSize);
        const int items = 23;
        for (int i = 0; i < items; ++i)
            work.add(i);
        work.finish();
        std::vector<int> expected;
        for (int i = 0; i < items; ++i)
            expected.push_back(i * 10);
        EXPECT_EQ(taken, expected) << "batches of " << batchSize;
    }
}
