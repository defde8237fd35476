#include "game/config/CsvParts.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace CsvHelper::detail {
namespace {

// One RunPartsOnPool call: whoever takes a part first runs it, the caller included, so the
// call finishes even when no worker is free.
struct Batch {
    const std::function<void(int)>* part = nullptr;
    int parts = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    void RunParts() {
        for (int k; (k = next.fetch_add(1)) < parts;) {
            (*part)(k);
            if (done.fetch_add(1) + 1 == parts) {
                std::lock_guard lock(mutex);
                finished.notify_all();
            }
        }
    }
};

// Threads kept for the whole program: a load splits its work several times, and threads
// started for each split begin on idle processors, cold, and cost their start-up each time.
class Pool {
public:
    static Pool& Get() {
        static Pool pool;
        return pool;
    }

    void Offer(const std::shared_ptr<Batch>& batch, int helpers) {
        {
            std::lock_guard lock(m_mutex);
            Start();
            for (int i = 0; i < helpers && i < static_cast<int>(m_workers.size()); ++i)
                m_queue.push_back(batch);
        }
        m_wake.notify_all();
    }

    ~Pool() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

private:
    // Two large tables load side by side, each split over up to four threads.
    static constexpr unsigned kMaxWorkers = 6;

    void Start() {
        if (m_started) return;
        m_started = true;
        const unsigned want =
            std::min(kMaxWorkers, std::max(std::thread::hardware_concurrency(), 1u) - 1);
        for (unsigned i = 0; i < want; ++i) {
            try {
                m_workers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // fewer workers; callers run what is left
            }
        }
    }

    void Work() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            const std::shared_ptr<Batch> batch = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            batch->RunParts();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Batch>> m_queue;
    std::vector<std::thread> m_workers;
    bool m_started = false;
    bool m_stop = false;
};

}  // namespace

void RunPartsOnPool(int parts, const std::function<void(int)>& part) {
    auto batch = std::make_shared<Batch>();
    batch->part = &part;
    batch->parts = parts;
    Pool::Get().Offer(batch, parts - 1);
    batch->RunParts();
    std::unique_lock lock(batch->mutex);
    batch->finished.wait(lock, [&] { return batch->done.load() == parts; });
}

}  // namespace CsvHelper::detail
