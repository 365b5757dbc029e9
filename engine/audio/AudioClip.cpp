#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_decodeOnLoad{false};

uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct PcmHeader {
    int channels = 0;
    int frequency = 0;
    int frames = 0;
};

// The shape of an uncompressed WAV file from its chunks alone; false for anything else (those are decoded
// at once, so a file SDL cannot read still fails its load).
bool ReadPcmHeader(const std::string& path, PcmHeader& out) {
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    uint64_t at = 12;
    int blockAlign = 0;
    bool haveFormat = false;
    while (at + 8 <= fileSize) {
        in.seekg(static_cast<std::streamoff>(at));
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return false;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return false;
            const uint16_t tag = Le16(f), channels = Le16(f + 2), bits = Le16(f + 14);
            const uint32_t rate = Le32(f + 4);
            blockAlign = Le16(f + 12);
            const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = tag == 3 && bits == 32;
            if (!(pcm || floats) || channels == 0 || rate == 0 || rate > 384000 || blockAlign != channels * (bits / 8))
                return false;
            out.channels = channels >= 2 ? 2 : 1;
            out.frequency = static_cast<int>(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - (at + 8));
            out.frames = static_cast<int>(std::min<uint64_t>(bytes / static_cast<uint64_t>(blockAlign), 0x7fffffff));
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// The whole file as 16-bit samples at its own rate, at most stereo.
bool DecodeWav(const std::string& path, std::vector<int16_t>& samples, int& channels, int& frequency,
               std::string& error) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    channels = format.channels >= 2 ? 2 : 1;
    frequency = format.freq;
    samples.clear();
    if (length == 0 || !buffer) {
        // A file with its header only is an empty sound: there is nothing to copy (or to play).
        SDL_FreeWAV(buffer);
        return true;
    }
    // Keep the file's rate; make it 16-bit, and at most stereo, so mixing and resampling have one format.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                                  static_cast<Uint8>(channels), format.freq);
    if (built < 0) {
        error = path + ": " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * (built ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t bytes = length;
    if (built) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = path + ": " + SDL_GetError();
            return false;
        }
        bytes = static_cast<size_t>(cvt.len_cvt);
    }
    size_t count = bytes / sizeof(int16_t);
    count -= count % static_cast<size_t>(channels);
    samples.resize(count);
    if (count) std::memcpy(samples.data(), work.data(), count * sizeof(int16_t));
    return true;
}

std::shared_ptr<Asset> LoadClipAsset(const std::string& name, std::string& error) {
    std::string file = name.ends_with(".wav") ? name : name + ".wav";
    std::string path = Assets::ResolvePath(file, error);
    if (path.empty()) return nullptr;
    return AudioClip::LoadWav(path, name, error);
}

[[maybe_unused]] const bool registered = [] {
    Assets::SetLoader<AudioClip>(LoadClipAsset);
    return true;
}();

}  // namespace

void AudioClip::DecodeOnLoad(bool on) { g_decodeOnLoad = on; }

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, const std::string& name, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    PcmHeader header;
    if (!g_decodeOnLoad && ReadPcmHeader(path, header)) {
        clip->path_ = path;
        clip->channels_ = header.channels;
        clip->frequency_ = header.frequency;
        clip->frames_ = header.frames;
        return clip;
    }
    if (!DecodeWav(path, clip->samples_, clip->channels_, clip->frequency_, error)) return nullptr;
    clip->frames_ = static_cast<int>(clip->samples_.size()) / clip->channels_;
    std::call_once(clip->decoded_, [] {});
    return clip;
}

const std::vector<int16_t>& AudioClip::samples() const {
    std::call_once(decoded_, [this] { Decode(); });
    return samples_;
}

void AudioClip::Decode() const {
    if (path_.empty()) return;
    std::string error;
    int channels = channels_, frequency = frequency_;
    if (!DecodeWav(path_, samples_, channels, frequency, error)) {
        Log::Warning("AudioClip " + name + ": " + error);
        samples_.clear();
    }
    // The length was promised from the header: a file changed or cut since keeps it, padded with silence.
    if (channels != channels_ || frequency != frequency_) samples_.clear();
    samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels_ = channels >= 2 ? 2 : 1;
    clip->frequency_ = frequency;
    clip->samples_ = std::move(samples);
    clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % static_cast<size_t>(clip->channels_));
    clip->frames_ = static_cast<int>(clip->samples_.size()) / clip->channels_;
    std::call_once(clip->decoded_, [] {});
    return clip;
}

}  // namespace engine
