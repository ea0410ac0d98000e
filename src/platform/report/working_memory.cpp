// How much freed memory the C library keeps for the next run.

#include "platform/report/layout.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kx::platform::report {

void keepWorkingMemory() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        // A run makes and drops tens of megabytes of small items, and the
        // PDF writer takes buffers of more than 16 MB for each page it
        // writes. By default the allocator gives such memory back to the
        // system as soon as it is freed and maps it again for the next page;
        // that page-table work made a long list cost more per page than a
        // short one. Blocks up to 32 MB (the most the allocator allows) now
        // come from the heap, and up to 64 MB freed at its top stay there
        // for the next page or run.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        // A long list frees hundreds of thousands of small blocks (texts,
        // cells, items) in print order, scattered over the heap in the order
        // the rows were read. Kept aside unmerged ("fast bins"), every
        // larger free then walked them all again to merge them; merged as
        // they are freed, each is touched once.
        mallopt(M_MXFAST, 0);
    });
#endif
}

}  // namespace kx::platform::report
