/*
 * Moves frames through a circular buffer using two running counts, which the mask turns into
 * positions; their difference is the fill level. Each side stores only its own count.
 */
#include "engine/audio/PcmRing.h"

#include <algorithm>
#include <cstring>

namespace engine {

PcmRing::PcmRing(size_t frames, int channels) : channels_(channels >= 2 ? 2 : 1) {
    // A power of two lets a mask replace the modulo: 1000 frames get 1024.
    size_t capacity = 1;
    while (capacity < frames) capacity <<= 1;
    mask_ = capacity - 1;
    data_.assign(capacity * static_cast<size_t>(channels_), 0);
}

size_t PcmRing::Write(const int16_t* in, size_t frames) {
    const size_t w = written_.load(std::memory_order_relaxed);
    const size_t n = std::min(frames, capacity() - (w - read_.load(std::memory_order_acquire)));
    // Splits the copy at the buffer's end: with capacity 8, w 14 and n 4, two frames go to
    // position 6 and two to 0.
    const size_t at = w & mask_, first = std::min(n, capacity() - at), ch = static_cast<size_t>(channels_);
    std::memcpy(&data_[at * ch], in, first * ch * sizeof(int16_t));
    if (n > first) std::memcpy(data_.data(), in + first * ch, (n - first) * ch * sizeof(int16_t));
    // Published after the copy, so the reader never sees a count covering unwritten samples.
    written_.store(w + n, std::memory_order_release);
    return n;
}

size_t PcmRing::Read(int16_t* out, size_t frames) {
    const size_t r = read_.load(std::memory_order_relaxed);
    // Loaded before written_: once finished is seen, the count read next is final.
    const bool finished = finished_.load(std::memory_order_acquire);
    const size_t n = std::min(frames, written_.load(std::memory_order_acquire) - r);
    const size_t at = r & mask_, first = std::min(n, capacity() - at), ch = static_cast<size_t>(channels_);
    std::memcpy(out, &data_[at * ch], first * ch * sizeof(int16_t));
    if (n > first) std::memcpy(out + first * ch, data_.data(), (n - first) * ch * sizeof(int16_t));
    read_.store(r + n, std::memory_order_release);
    if (n < frames && !finished) starved_.fetch_add(1, std::memory_order_relaxed);
    return n;
}

}  // namespace engine
