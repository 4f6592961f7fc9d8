#pragma once

// Handing work from one thread to another through a queue that ThreadSanitizer cannot see
// (Qt's posted-event queue, guarded by a futex-based lock in a library not built with the
// sanitizer). Under the sanitizer the post is told as what it is: a release by the posting
// thread that the delivery acquires, and the queue's own work inside the post is not
// watched. Without the sanitizer all of this is nothing.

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

namespace melvort::handoff {

#ifdef MELVORT_THREAD_SANITIZER
inline char queueTag;

// The posting thread, before it posts.
inline void Released() {
    __tsan_release(&queueTag);
}
// The receiving thread, when the posted work runs.
inline void Acquired() {
    __tsan_acquire(&queueTag);
}
// Around the queue's own work inside the post.
inline void QueueWorkBegins() {
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
}
inline void QueueWorkEnds() {
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
}
#else
inline void Released() {}
inline void Acquired() {}
inline void QueueWorkBegins() {}
inline void QueueWorkEnds() {}
#endif

}  // namespace melvort::handoff
