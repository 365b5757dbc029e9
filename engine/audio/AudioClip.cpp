#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/audio/WavLayout.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_decodeOnLoad{false};

// The shape of an uncompressed WAV file from its chunks alone; false for anything else (those are decoded
// at once, so a file SDL cannot read still fails its load).
bool ReadPcmHeader(const std::string& path, WavLayout& out) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    const bool read = ReadWavLayout(file, out);
    SDL_RWclose(file);
    return read;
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
    WavLayout header;
    if (ReadPcmHeader(path, header)) {
        // A long one streams from its file instead: decoding it would only cost memory.
        const bool streamed = header.frames() > static_cast<int64_t>(kStreamAfterSeconds * header.rate);
        if (!g_decodeOnLoad || streamed) {
            clip->path_ = path;
            clip->streamed_ = streamed;
            clip->channels_ = header.channels >= 2 ? 2 : 1;
            clip->frequency_ = header.rate;
            clip->frames_ = header.frames();
            return clip;
        }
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
