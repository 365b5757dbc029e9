// Replaces the global operator new and interposes the C allocator's entry points, counting each call and
// forwarding to glibc's own functions. Under a sanitizer, which owns malloc, only operator new is counted.
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_COUNT_MALLOC 0
#else
#define BENCH_COUNT_MALLOC 1
#endif

extern "C" {
// These are glibc's internal entry points. Calling them from inside the replacements below skips
// the interposed malloc, which would otherwise call itself without end.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
// The atomics get constant initial values, so they are ready before the first dynamic initialiser
// runs and allocations made by static constructors are counted correctly.
std::atomic<bool> g_counting{true};
std::atomic<int64_t> g_news{0};
std::atomic<int64_t> g_mallocs{0};
std::atomic<bool> g_tracing{false};
// One flag per thread, so a trace running on one thread does not silence a trace on another.
thread_local bool t_inTrace = false;

// Writes the caller's stack to stderr; backtrace may allocate the first time, hence the guard.
void Trace() {
    // An allocation made while tracing has already been counted by Count; it just prints no stack
    // of its own, which would recurse.
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char kMark[] = "---- allocation\n";
    (void)!write(2, kMark, sizeof kMark - 1);
    // backtrace_symbols_fd writes straight to the descriptor, whereas backtrace_symbols would
    // allocate its result.
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

// Relaxed order is enough: the counters are plain tallies that guard no other data, and fetch_add
// still loses no increment.
inline void Count(std::atomic<int64_t>& counter) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    counter.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) Trace();
}

void* NewBytes(std::size_t n) {
    Count(g_news);
    // Goes to glibc directly, so one new does not also raise g_mallocs and total() counts it once.
    // A request for 0 bytes becomes 1, so a null result can only mean failure.
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(std::size_t n, std::align_val_t a) {
    Count(g_news);
    if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
AllocationCounts Allocations() { return {g_news.load(), g_mallocs.load()}; }
void SetCounting(bool on) { g_counting.store(on); }
bool Counting() { return g_counting.load(); }
void SetTracing(bool on) { g_tracing.store(on); }
}  // namespace bench

#if BENCH_COUNT_MALLOC
extern "C" {
void* malloc(size_t n) {
    Count(g_mallocs);
    return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
    Count(g_mallocs);
    return __libc_calloc(count, n);
}
// Counts calls, not blocks: a realloc that resizes in place still adds one. Frees are not counted,
// so the totals never fall.
void* realloc(void* p, size_t n) {
    Count(g_mallocs);
    return __libc_realloc(p, n);
}
}
#endif

// Blocks from the forms above are all freed with free().
void* operator new(std::size_t n) { return NewBytes(n); }
void* operator new[](std::size_t n) { return NewBytes(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // NewBytes counts before it allocates, so a failed request is counted too; its bad_alloc
    // becomes the null this form promises.
    try {
        return NewBytes(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return NewBytes(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
