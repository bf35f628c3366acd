#pragma once

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace brevann {

// Jobs run on the thread pool while the caller takes their results back in
// the order it gave them: an export lays out the next cards while it writes
// the one before. At most depth() jobs wait or run at once, so what is held
// stays small however many cards there are. A job's exception comes back
// from takeFirst(). Jobs must not touch anything the caller uses meanwhile.
template <typename T> class OrderedWork {
public:
    OrderedWork() : m_depth(2 * std::max(1, QThread::idealThreadCount())) { }
    ~OrderedWork()
    {
        // A job may still refer to what its submitter owns.
        for (std::future<T>& pending : m_pending)
            if (pending.valid())
                pending.wait();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    int depth() const { return m_depth; }
    bool full() const { return int(m_pending.size()) >= m_depth; }
    bool isEmpty() const { return m_pending.empty(); }

    void submit(std::function<T()> job)
    {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
        m_pending.push_back(task->get_future());
        QThreadPool::globalInstance()->start([task] { (*task)(); });
    }

    // The result of the oldest job, waiting for it.
    T takeFirst()
    {
        std::future<T> first = std::move(m_pending.front());
        m_pending.pop_front();
        return first.get();
    }

private:
    int m_depth;
    std::deque<std::future<T>> m_pending;
};

// Items worked on the thread pool a few at a time, each result given to
// take on this thread in the order the items came: one job per item costs
// more in waking threads than a small item takes. job runs on the pool and
// must touch only its item and what stays fixed meanwhile.
template <typename In, typename Out> class OrderedBatches {
public:
    using Job = std::function<Out(In&)>;
    using Take = std::function<void(Out&)>;

    OrderedBatches(Job job, Take take, size_t batchSize = 8)
        : m_job(std::move(job)), m_take(std::move(take)), m_batchSize(std::max<size_t>(1, batchSize))
    {
    }

    // The item joins the batch being gathered; a full batch goes to the
    // pool, and finished results are taken while too many wait.
    void add(In item)
    {
        m_batch.push_back(std::move(item));
        if (m_batch.size() >= m_batchSize)
            submit();
    }

    // Sends what is left and takes every result.
    void finish()
    {
        submit();
        while (!m_work.isEmpty())
            takeOldest();
    }

private:
    void submit()
    {
        if (m_batch.empty())
            return;
        m_work.submit([job = m_job, batch = std::move(m_batch)]() mutable {
            std::vector<Out> results;
            results.reserve(batch.size());
            for (In& item : batch)
                results.push_back(job(item));
            return results;
        });
        m_batch.clear();
        while (m_work.full())
            takeOldest();
    }

    void takeOldest()
    {
        std::vector<Out> results = m_work.takeFirst();
        for (Out& result : results)
            m_take(result);
    }

    Job m_job;
    Take m_take;
    size_t m_batchSize;
    std::vector<In> m_batch;
    OrderedWork<std::vector<Out>> m_work;  // last: waits for its jobs before the rest goes
};

}  // namespace brevann
