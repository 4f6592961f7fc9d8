#pragma once

namespace melvort::testing {

// Under ThreadSanitizer: fills Qt's global thread pool with threads that the sanitizer does
// not watch, and keeps exactly those threads for the whole run. Elsewhere it does nothing.
//
// Qt converts and scales large images and loads glyphs on that pool. Qt is not built with the
// sanitizer and hands work to its pooled threads under futex-based locks the sanitizer cannot
// see, so every image it scales there looks like a race between Qt's own threads. Melvort runs
// nothing on the pool; its receive threads stay fully watched.
void HideQtPoolThreadsFromTsan();

}  // namespace melvort::testing
