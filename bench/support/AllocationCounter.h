#pragma once
// One heap counter for every benchmark: the program's operator new and every malloc, calloc and realloc in
// the process (SDL's and Box2D's included). Linked into each bench program; counts from start-up on.
#include <cstdint>

namespace bench {

struct AllocationCounts {
    int64_t news = 0;     ///< operator new and new[], every form
    int64_t mallocs = 0;  ///< malloc, calloc, realloc outside operator new (C libraries)
    int64_t total() const { return news + mallocs; }
};

/// Counts made so far, while counting was on.
AllocationCounts Allocations();
/// Counting is on at start; a benchmark may turn it off around what it does not measure.
void SetCounting(bool on);
bool Counting();
/// While on, every counted allocation writes its call stack to stderr (for finding where they come from).
void SetTracing(bool on);

/// Counts made between construction and now.
class AllocationScope {
public:
    AllocationScope() : start_(Allocations()) {}
    AllocationCounts Since() const {
        AllocationCounts now = Allocations();
        return {now.news - start_.news, now.mallocs - start_.mallocs};
    }

private:
    AllocationCounts start_;
};

}  // namespace bench
