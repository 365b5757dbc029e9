#pragma once
// GATECRASH_ASSERT: an invariant the engine keeps for itself (an index it computed, a lifecycle state, slot
// bookkeeping). Checked in Debug and sanitizer builds, where a broken one stops the program at once with
// its file:line; compiled out of release builds. Never for anything a data file or a caller can cause:
// those stay errors (DataError with file:line:column, or a log line and a safe fallback).
//
//   GATECRASH_ASSERT(scratchDepth_ > 0, "scratch list released more often than acquired");

namespace engine::detail {
/// Writes "file:line: assertion failed: condition: message" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#if defined(GATECRASH_ASSERTS)
#define GATECRASH_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
// Unevaluated, so names used only in the check raise no unused warnings in release builds.
#define GATECRASH_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
