#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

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

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, const std::string& name, std::string& error) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &buffer, &length)) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    if (length == 0 || !buffer) {
        // A file with its header only is an empty sound: there is nothing to copy (or to play).
        SDL_FreeWAV(buffer);
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->channels_ = format.channels >= 2 ? 2 : 1;
        clip->frequency_ = format.freq;
        return clip;
    }
    // Keep the file's rate; make it 16-bit, and at most stereo, so mixing and resampling have one format.
    int channels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, static_cast<Uint8>(channels), format.freq);
    if (built < 0) {
        error = path + ": " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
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
            return nullptr;
        }
        bytes = static_cast<size_t>(cvt.len_cvt);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels_ = channels;
    clip->frequency_ = format.freq;
    size_t count = bytes / sizeof(int16_t);
    count -= count % static_cast<size_t>(channels);
    clip->samples_.resize(count);
    if (count) std::memcpy(clip->samples_.data(), work.data(), count * sizeof(int16_t));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels_ = channels >= 2 ? 2 : 1;
    clip->frequency_ = frequency;
    clip->samples_ = std::move(samples);
    clip->samples_.resize(clip->samples_.size() - clip->samples_.size() % static_cast<size_t>(clip->channels_));
    return clip;
}

}  // namespace engine
