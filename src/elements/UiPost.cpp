#include "UiPost.h"

#if defined(__SANITIZE_THREAD__)
#define MELVORT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MELVORT_THREAD_SANITIZER 1
#endif
#endif

#ifdef MELVORT_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace melvort {

namespace {

// Qt guards its posted-event queue with a futex-based lock that ThreadSanitizer cannot see,
// as Qt is not built with it. Under the sanitizer the post is told as what it is: a release
// by the posting thread that the delivery acquires. Qt's own work on the queue inside the
// post is not watched; the user-interface thread's side of it is Qt's too.
#ifdef MELVORT_THREAD_SANITIZER
char postedEvents;

void QueueReleased() {
    __tsan_release(&postedEvents);
}
void QueueAcquired() {
    __tsan_acquire(&postedEvents);
}
void QtQueueWorkBegins() {
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
}
void QtQueueWorkEnds() {
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
}
#else
void QueueReleased() {}
void QueueAcquired() {}
void QtQueueWorkBegins() {}
void QtQueueWorkEnds() {}
#endif

}  // namespace

void PostToUserInterface(QObject* receiver, std::function<void()> call) {
    QueueReleased();
    QtQueueWorkBegins();
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)] {
            QueueAcquired();
            call();
        },
        Qt::QueuedConnection);
    QtQueueWorkEnds();
}

}  // namespace melvort
