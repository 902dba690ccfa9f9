#include "widgets/DrawingThreads.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace DrawingThreads {

int reserve() {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = std::clamp(QThread::idealThreadCount(), 1, kMaximum);
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until every one has a thread of its own, so the pool makes
    // `count` threads now rather than reusing the first. A thread that could not be made leaves
    // the others waiting a moment only; nothing here waits on them.
    auto arrived = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i) {
        pool->start([arrived, count] {
            arrived->fetch_add(1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (arrived->load() < count && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    return count;
}

} // namespace DrawingThreads
