/*
 * Produces a tone sample by sample. Render works out the phase step for the current pitch, Sample
 * reads the waveform and advances the phase, and then the noise mix, low-pass and high-pass follow
 * in that order. One NoiseSource feeds both oscillators and the noise mix, so the order of draws
 * is part of the result: adding or moving a draw changes the sound for a given seed.
 */
#include "Oscillator.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction, which keeps high square and saw notes from aliasing into a buzz.
double PolyBlep(double t, double dt) {
    // t is the phase and dt the phase step per sample. At a rising edge this returns -1, so a
    // square's 1 becomes 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Phase {
    double phase = 0;
    double held = 0;  // noise: the value held until the next step
};

// Returns the value at the current phase and only then advances it.
double Sample(const Tone& tone, Phase& p, double dt, double duty, NoiseSource& rng) {
    double v = 0;
    switch (tone.wave) {
        case Wave::Square:
            v = p.phase < duty ? 1.0 : -1.0;
            v += PolyBlep(p.phase, dt);
            // Shifts the phase so that the falling edge at `duty` lands on 0; it is subtracted
            // because the wave drops there.
            v -= PolyBlep(std::fmod(p.phase + 1.0 - duty, 1.0), dt);
            break;
        case Wave::Saw: v = 2.0 * p.phase - 1.0 - PolyBlep(p.phase, dt); break;
        case Wave::Triangle: v = 4.0 * std::abs(p.phase - 0.5) - 1.0; break;
        case Wave::Sine: v = std::sin(2.0 * kPi * p.phase); break;
        case Wave::Noise: v = p.held; break;
    }
    // Noise draws a new value eight times per cycle, so its pitch sets how bright it sounds.
    const double step = tone.wave == Wave::Noise ? dt * 8.0 : dt;
    p.phase += step;
    if (p.phase >= 1.0) {
        // Taking off the floor, not just 1, matters for noise, whose eightfold step can exceed a
        // whole cycle.
        p.phase -= std::floor(p.phase);
        if (tone.wave == Wave::Noise) p.held = rng.Next();
    }
    return v;
}

}  // namespace

std::vector<float> Oscillator::Render(const Tone& tone, double frequency, size_t frames, int sampleRate,
                                      uint64_t seed) {
    std::vector<float> out(frames);
    NoiseSource rng(seed);
    Phase a, b;
    a.held = rng.Next();
    b.held = rng.Next();
    const double detuneRatio = std::pow(2.0, tone.detune / 1200.0);
    // One-pole filter coefficient from the cutoff: 1000 Hz at 44100 gives about 0.133.
    const double lpA = tone.lowpass > 0 ? 1.0 - std::exp(-2.0 * kPi * tone.lowpass / sampleRate) : 1.0;
    const double hpA = tone.highpass > 0 ? 1.0 - std::exp(-2.0 * kPi * tone.highpass / sampleRate) : 0.0;
    double lp1 = 0, lp2 = 0, hp = 0;
    // Keeps the phase step at or below 0.45, so the corrected zones before and after an edge do
    // not overlap.
    const double nyquistGuard = sampleRate * 0.45;
    const bool modulated = tone.slide != 0 || tone.slideAccel != 0 || tone.jumpTime > 0 || tone.vibratoDepth > 0;
    double dt = std::clamp(frequency, 1.0, nyquistGuard) / sampleRate;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        // Pitch moves at a control rate of one update per 16 samples, far finer than the ear follows.
        if (modulated && i % 16 == 0) {
            // Slide is in semitones per second: 12 gives 6 semitones after half a second, or 1.414
            // times the frequency.
            double semis = tone.slide * t + 0.5 * tone.slideAccel * t * t;
            if (tone.jumpTime > 0 && t >= tone.jumpTime) semis += tone.jumpSemitones;
            if (tone.vibratoDepth > 0 && t >= tone.vibratoDelay)
                semis += tone.vibratoDepth * std::sin(2.0 * kPi * tone.vibratoRate * (t - tone.vibratoDelay));
            dt = std::clamp(frequency * std::pow(2.0, semis / 12.0), 1.0, nyquistGuard) / sampleRate;
        }
        const double duty = tone.dutySlide != 0 ? std::clamp(tone.duty + tone.dutySlide * t, 0.05, 0.95) : tone.duty;
        double v = Sample(tone, a, dt, duty, rng);
        if (tone.detune != 0) {
            const double dt2 = std::min(dt * detuneRatio, 0.45);
            // The second oscillator keeps its own phase; halving the sum keeps the level within
            // that of one.
            v = 0.5 * (v + Sample(tone, b, dt2, duty, rng));
        }
        if (tone.noise > 0) v = (1.0 - tone.noise) * v + tone.noise * rng.Next();
        if (tone.lowpass > 0) {
            lp1 += lpA * (v - lp1);
            // A second pass through the same filter makes the cutoff steeper.
            lp2 += lpA * (lp1 - lp2);
            v = lp2;
        }
        if (tone.highpass > 0) {
            // hp follows the low part of the signal, and subtracting it leaves the high part.
            hp += hpA * (v - hp);
            v -= hp;
        }
        out[i] = float(v);
    }
    return out;
}

}  // namespace assetgen
