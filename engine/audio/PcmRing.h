#pragma once
// PcmRing: interleaved 16-bit frames handed from one writer thread (the main thread reading a file) to one
// reader thread (the audio callback) without a lock. The writer marks the end; the reader counts the times
// it found the ring empty before that, which is what a listener hears as a drop-out.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PcmRing {
public:
    /// Room for at least `frames` frames (rounded up to a power of two) of `channels` samples each.
    PcmRing(size_t frames, int channels);

    // ---- the writer's side ----
    /// Copies up to `frames` frames in; returns how many fitted.
    size_t Write(const int16_t* in, size_t frames);
    /// No frames follow the ones written.
    void Finish() { finished_.store(true, std::memory_order_release); }
    /// Frames that can be written now.
    size_t space() const { return capacity() - available(); }

    // ---- the reader's side ----
    /// Copies up to `frames` frames out; returns how many there were. Coming up short before the end
    /// counts as starved.
    size_t Read(int16_t* out, size_t frames);
    /// The writer finished and everything written was read.
    bool drained() const { return finished_.load(std::memory_order_acquire) && available() == 0; }

    size_t available() const {
        return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    }
    size_t capacity() const { return mask_ + 1; }
    int channels() const { return channels_; }
    /// Reads that came up short before the end.
    uint32_t starved() const { return starved_.load(std::memory_order_relaxed); }

private:
    std::vector<int16_t> data_;
    size_t mask_ = 0;
    int channels_ = 2;
    std::atomic<size_t> written_{0};  // frames ever written; only the writer stores it
    std::atomic<size_t> read_{0};     // frames ever read; only the reader stores it
    std::atomic<bool> finished_{false};
    std::atomic<uint32_t> starved_{0};
};

}  // namespace engine
