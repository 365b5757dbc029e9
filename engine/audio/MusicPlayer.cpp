/*
 * Keeps one player alive across scenes and drives two looping sources with it, index 0 for music
 * and 1 for ambient. Awake creates the sources, so the play and stop calls do nothing before it.
 * Volume changes go into _volume first, and Apply copies them to the sources; fades take the same
 * path, moved on by Update each frame. A later player passes its settings to the kept one through
 * AdoptFrom and is destroyed.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Ref<MusicPlayer> g_instance;

// First and Last give an inclusive index range: Music is 0 to 0, Ambient 1 to 1, Both 0 to 1.
int First(MusicChannel c) { return c == MusicChannel::Ambient ? 1 : 0; }
int Last(MusicChannel c) { return c == MusicChannel::Music ? 0 : 1; }
}  // namespace

REGISTER_COMPONENT(MusicPlayer)

void MusicPlayer::Reflect(TypeBuilder<MusicPlayer>& t) {
    t.Field("music", &MusicPlayer::music);
    t.Field("ambient", &MusicPlayer::ambient);
    t.Field("musicVolume", &MusicPlayer::musicVolume);
    t.Field("ambientVolume", &MusicPlayer::ambientVolume);
    t.Field("playOnAwake", &MusicPlayer::playOnAwake);
    t.Operation("Play", &MusicPlayer::Play);
    t.Operation("Stop", &MusicPlayer::Stop);
    t.Operation("PlayMusic", &MusicPlayer::PlayMusic);
    t.Operation("StopMusic", &MusicPlayer::StopMusic);
    t.Operation("PlayAmbient", &MusicPlayer::PlayAmbient);
    t.Operation("StopAmbient", &MusicPlayer::StopAmbient);
    t.Operation("Mute", &MusicPlayer::Mute);
    t.Operation("Unmute", &MusicPlayer::Unmute);
    t.Operation("StopFades", &MusicPlayer::StopFades);
}

MusicPlayer* MusicPlayer::instance() {
    MusicPlayer* p = g_instance.get();
    // A player already being destroyed counts as none, so one waking meanwhile takes over instead
    // of handing its settings to an object about to go.
    return p && !p->IsDestroying() ? p : nullptr;
}

void MusicPlayer::Awake() {
    if (MusicPlayer* kept = instance(); kept && kept != this) {
        // Returns before any source is made, so a duplicate never plays anything itself.
        kept->AdoptFrom(*this);
        Destroy(&sceneObject());
        return;
    }
    g_instance = this;
    KeepAcrossScenes(&sceneObject());
    auto make = [this](const char* group) {
        auto* s = sceneObject().AddComponent<AudioSource>();
        // Off, so that a channel starts through Play, after its clip and volume are set.
        s->playOnAwake = false;
        s->loop = true;
        s->outputGroup = group;
        return s;
    };
    _musicSource = make("Music");
    _ambientSource = make("Ambient");
    _volume[0] = musicVolume;
    _volume[1] = ambientVolume;
    Apply();
    if (playOnAwake) Play();
}

void MusicPlayer::OnDestroy() {
    // A duplicate is destroyed too, and must not clear the registration of the kept player.
    if (g_instance.get() == this) g_instance = nullptr;
}

void MusicPlayer::AdoptFrom(const MusicPlayer& newcomer) {
    // Compares clip pointers, not contents, and has to run before the fields are overwritten
    // below.
    bool changed = newcomer.music != music || newcomer.ambient != ambient;
    music = newcomer.music;
    ambient = newcomer.ambient;
    musicVolume = newcomer.musicVolume;
    ambientVolume = newcomer.ambientVolume;
    // Here only the configured values have changed: what is playing, its current volume and its
    // fades carry on.
    if (!newcomer.playOnAwake) return;
    // A scene that brings its own music starts it audible, whatever the last scene faded it to.
    StopFades();
    _volume[0] = musicVolume;
    _volume[1] = ambientVolume;
    Apply();
    if (changed || !isPlaying(MusicChannel::Both)) Play();
}

AudioSource* MusicPlayer::SourceOf(int channel) const { return (channel == 0 ? _musicSource : _ambientSource).get(); }

void MusicPlayer::Apply() {
    for (int c = 0; c < 2; ++c)
        if (AudioSource* s = SourceOf(c)) s->volume = _volume[c];
}

void MusicPlayer::Play() {
    PlayMusic();
    PlayAmbient();
}

void MusicPlayer::Stop() {
    StopMusic();
    StopAmbient();
}

void MusicPlayer::PlayMusic() {
    AudioSource* s = SourceOf(0);
    if (!s || !music) return;
    s->clip = music;
    s->Play();
}

void MusicPlayer::StopMusic() {
    if (AudioSource* s = SourceOf(0)) s->Stop();
}

void MusicPlayer::PlayAmbient() {
    AudioSource* s = SourceOf(1);
    if (!s || !ambient) return;
    s->clip = ambient;
    s->Play();
}

void MusicPlayer::StopAmbient() {
    if (AudioSource* s = SourceOf(1)) s->Stop();
}

void MusicPlayer::ChangeMusic(const std::shared_ptr<AudioClip>& clip) {
    bool wasPlaying = isPlaying(MusicChannel::Music);
    music = clip;
    // A stopped channel just keeps the clip for its next PlayMusic; a null clip stops a playing
    // one.
    if (!wasPlaying) return;
    if (music) PlayMusic();
    else StopMusic();
}

void MusicPlayer::Mute(float fadeSeconds) { FadeTo(MusicChannel::Both, 0.f, fadeSeconds); }

void MusicPlayer::Unmute(float fadeSeconds) {
    // The target is the configured volume, not the one before Mute: with musicVolume 1, a channel
    // set to 0.3 and then muted comes back at 1.
    FadeTo(MusicChannel::Music, musicVolume, fadeSeconds);
    FadeTo(MusicChannel::Ambient, ambientVolume, fadeSeconds);
}

void MusicPlayer::FadeTo(MusicChannel channel, float volume, float seconds) {
    volume = math::Clamp01(volume);
    for (int c = First(channel); c <= Last(channel); ++c) {
        if (seconds <= 0) {
            _fades[c].active = false;
            _volume[c] = volume;
        } else {
            // Starting from the current volume avoids a jump when a fade is replaced: one from 1
            // to 0 interrupted at 0.4 continues from 0.4.
            _fades[c] = {true, _volume[c], volume, seconds, 0.f};
        }
    }
    Apply();
}

void MusicPlayer::SetVolume(MusicChannel channel, float volume) { FadeTo(channel, volume, 0.f); }

void MusicPlayer::StopFades() {
    for (auto& f : _fades) f.active = false;
}

float MusicPlayer::volumeOf(MusicChannel channel) const { return _volume[First(channel)]; }

bool MusicPlayer::isFading(MusicChannel channel) const {
    for (int c = First(channel); c <= Last(channel); ++c)
        if (_fades[c].active) return true;
    return false;
}

bool MusicPlayer::isPlaying(MusicChannel channel) const {
    for (int c = First(channel); c <= Last(channel); ++c)
        if (AudioSource* s = SourceOf(c); s && s->isPlaying()) return true;
    return false;
}

void MusicPlayer::Update() {
    bool any = false;
    for (int c = 0; c < 2; ++c) {
        Fade& f = _fades[c];
        if (!f.active) continue;
        f.elapsed += Time::deltaTime();
        // Frame times summed in floats fall a hair short of the duration: end on the frame that reaches it.
        float t = f.elapsed + 1e-5f >= f.duration ? 1.f : math::Clamp01(f.elapsed / f.duration);
        // Computed from the fade's end points, not from the last volume, so rounding does not
        // build up: from 1 to 0 over 2 seconds, 0.5 seconds in, t is 0.25 and the volume 0.75.
        _volume[c] = math::Lerp(f.from, f.to, t);
        if (t >= 1) f.active = false;
        any = true;
    }
    if (any) Apply();
}

}  // namespace engine
