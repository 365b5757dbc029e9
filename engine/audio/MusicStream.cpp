#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// File frames read at a time: a few frames' worth of play, so a top-up reads once or not at all.
constexpr size_t kBlockFrames = 4096;

}  // namespace

std::unique_ptr<MusicStream> MusicStream::Open(const std::string& path, float pitch, bool loop, int outRate,
                                               int outChannels, std::string& error) {
    outChannels = outChannels >= 2 ? 2 : 1;
    std::unique_ptr<MusicStream> s(new MusicStream(outChannels));
    s->path_ = path;
    s->loop_ = loop;
    s->file_ = SDL_RWFromFile(path.c_str(), "rb");
    if (!s->file_) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    const WavLayout& l = s->layout_;
    if (!ReadWavLayout(s->file_, s->layout_)) {
        error = path + ": not a plain PCM WAV file";
        return nullptr;
    }
    // SDL converts no 24-bit samples: blocks are widened to 32 bits first.
    const SDL_AudioFormat from = l.bits == 24 ? AUDIO_S32LSB : l.sdlFormat();
    const double rate = static_cast<double>(l.rate) * (std::isfinite(pitch) && pitch > 0 ? pitch : 1.f);
    const int fromRate = static_cast<int>(std::clamp<double>(std::lround(rate), 1, 4 * 384000));
    s->convert_ = SDL_NewAudioStream(from, static_cast<Uint8>(std::min(l.channels, 255)), fromRate, AUDIO_S16SYS,
                                     static_cast<Uint8>(outChannels), outRate);
    if (!s->convert_) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    if (SDL_RWseek(s->file_, l.dataOffset, RW_SEEK_SET) != l.dataOffset) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    s->frameBytes_ = sizeof(int16_t) * static_cast<size_t>(outChannels);
    s->endFrame_ = static_cast<uint64_t>(
        std::llround(static_cast<double>(l.frames()) * static_cast<double>(outRate) / static_cast<double>(fromRate)));
    const size_t sampleBytes = l.bits == 24 ? 4 : static_cast<size_t>(l.bits / 8);
    s->block_.resize(kBlockFrames * static_cast<size_t>(l.channels) * sampleBytes);
    s->staging_.resize(kBlockFrames * static_cast<size_t>(outChannels));
    return s;
}

MusicStream::~MusicStream() {
    if (convert_) SDL_FreeAudioStream(convert_);
    if (file_) SDL_RWclose(file_);
}

bool MusicStream::FeedBlock() {
    const auto align = static_cast<uint64_t>(layout_.blockAlign);
    if (dataRead_ + align > layout_.dataBytes) {
        if (!loop_ || dataRead_ == 0) return false;
        if (SDL_RWseek(file_, layout_.dataOffset, RW_SEEK_SET) != layout_.dataOffset) return false;
        dataRead_ = 0;
    }
    uint64_t want = std::min<uint64_t>(kBlockFrames * align, layout_.dataBytes - dataRead_);
    want -= want % align;
    size_t got = SDL_RWread(file_, block_.data(), 1, static_cast<size_t>(want));
    got -= got % static_cast<size_t>(align);
    if (got == 0) {
        // Cut since it loaded: what was read is the whole track from now on.
        if (!warned_) Log::Warning("Audio: " + path_ + " ends early; playing what is there");
        warned_ = true;
        layout_.dataBytes = dataRead_;
        return dataRead_ > 0 && FeedBlock();
    }
    dataRead_ += got;
    size_t bytes = got;
    if (layout_.bits == 24) {
        // Back to front, so each 3-byte sample is read before its 4-byte result lands on it.
        const size_t samples = got / 3;
        for (size_t i = samples; i-- > 0;) {
            const uint8_t* b = &block_[i * 3];
            const uint32_t v = (uint32_t{b[0]} << 8) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 24);
            std::memcpy(&block_[i * 4], &v, 4);
        }
        bytes = samples * 4;
    }
    if (SDL_AudioStreamPut(convert_, block_.data(), static_cast<int>(bytes)) != 0) {
        if (!warned_) Log::Warning("Audio: " + path_ + ": " + SDL_GetError());
        warned_ = true;
        return false;
    }
    return true;
}

void MusicStream::Fill(size_t maxFrames) {
    size_t budget = std::min(maxFrames, ring_.space());
    while (budget > 0) {
        const int ready = SDL_AudioStreamAvailable(convert_);
        if (ready >= static_cast<int>(frameBytes_)) {
            size_t frames = std::min({budget, kBlockFrames, static_cast<size_t>(ready) / frameBytes_});
            // The silence that pushed a one-shot's tail out of the converter is not part of it.
            if (flushed_)
                frames = static_cast<size_t>(std::min<uint64_t>(frames, endFrame_ - std::min(written_, endFrame_)));
            if (frames == 0) {
                ring_.Finish();
                return;
            }
            const int got = SDL_AudioStreamGet(convert_, staging_.data(), static_cast<int>(frames * frameBytes_));
            if (got <= 0) return;
            const size_t gotFrames = static_cast<size_t>(got) / frameBytes_;
            ring_.Write(staging_.data(), gotFrames);
            written_ += gotFrames;
            budget -= gotFrames;
            continue;
        }
        if (flushed_) {
            ring_.Finish();
            return;
        }
        if (!FeedBlock()) {
            // The converter holds the last frames back for its filter (and SDL's flush can leave them there):
            // silence after the end lets them out.
            std::fill(block_.begin(), block_.end(), layout_.bits == 8 ? uint8_t{0x80} : uint8_t{0});
            SDL_AudioStreamPut(convert_, block_.data(), static_cast<int>(block_.size()));
            SDL_AudioStreamFlush(convert_);
            flushed_ = true;
        }
    }
}

}  // namespace engine
