#pragma once

#include <QThread>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <future>
#include <memory>

namespace brevann {

// Jobs run on the thread pool while the caller takes their results back in
// the order it gave them: an export lays out the next cards while it writes
// the one before. At most depth() jobs wait or run at once, so what is held
// stays small however many cards there are. A job's exception comes back
// from takeFirst(). Jobs must not touch anything the caller uses meanwhile.
template <typename T>
class OrderedWork {
public:
    OrderedWork() : m_depth(2 * std::max(1, QThread::idealThreadCount())) {}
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

}  // namespace brevann
