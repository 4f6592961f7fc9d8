#include "support/QtPoolUnderTsan.h"

#if defined(__SANITIZE_THREAD__)
#define MELVORT_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MELVORT_UNDER_TSAN 1
#endif
#endif

#ifdef MELVORT_UNDER_TSAN
#include <QThreadPool>
#include <latch>
#include <memory>

// From the sanitizer's runtime: stop and resume watching the reads and writes of the calling
// thread. A thread must resume before it ends.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {

struct TResumeWatchingAtThreadEnd {
    ~TResumeWatchingAtThreadEnd() { __tsan_ignore_thread_end(); }
};

}  // namespace
#endif

namespace melvort::testing {

void HideQtPoolThreadsFromTsan() {
#ifdef MELVORT_UNDER_TSAN
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    // Pooled threads never expire, so the pool never starts another (watched) one.
    pool->setExpiryTimeout(-1);
    // Each task holds its thread until all have started: one task per thread.
    auto started = std::make_shared<std::latch>(count);
    for (int i = 0; i < count; ++i) {
        pool->start([started] {
            __tsan_ignore_thread_begin();
            thread_local TResumeWatchingAtThreadEnd resume;
            started->arrive_and_wait();
        });
    }
    started->wait();
#endif
}

}  // namespace melvort::testing
