/*
 * Builds the sound effects and the music from code. Noise, Tone and Ring each render one layer
 * into a SynthBuffer; the recipe functions mix such layers at chosen gains and start times, and
 * Finished fades and levels the sum. Render picks the recipe for a sound, and RenderSynthSound
 * copies its result into a vector. SynthSamples keeps one ClipSamples per sound, whose callback
 * runs that path later, and Synthesize wraps it in a new clip. SynthSeconds has to agree with the
 * recipes, because the frame count is handed out before anything is rendered.
 */
#include "audio/SynthSounds.h"

#include <cmath>
#include <cstdint>
#include <array>
#include <initializer_list>

#include "audio/ClipSamples.h"
#include "audio/SynthBuffer.h"
#include "audio/SynthEnvelope.h"
#include "audio/SynthFilter.h"
#include "audio/SynthNoise.h"
#include "audio/SynthOscillator.h"

namespace eng {

namespace {

// Buffers here are built without naming a rate, so filters and oscillators must be given the same
// default, or pitches and cutoffs would shift.
constexpr int Rate = SynthBuffer::DefaultSampleRate;
using Kind = SynthFilter::Kind;

// A struck envelope: a short linear rise, then an exponential fade.
float Strike(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // With an attack of 0 this branch is never taken, so there is no division by zero and the
    // sound starts at once in the fade. With 0.001, the level at 0.0005 s is 0.5.
    if (t < attack) return t / attack;
    return SynthEnvelope::Decay(t - attack, decay);
}

// Exponential glide from `from` to `to` Hz over `glide` seconds, then held.
float Glide(float t, float from, float to, float glide) {
    // A glide of 0 means `to` from the first sample on, and `from` is then ignored.
    if (glide <= 0.0f || t >= glide) return to;
    // Equal times give equal pitch ratios: 110 to 40 Hz over 0.3 s passes about 66 Hz at 0.15 s,
    // not 75. Both frequencies must be above zero for the ratio to work.
    return from * std::pow(to / from, t / glide);
}

enum class Color { White, Pink, Brown };

struct NoiseLayer {
    float seconds;
    Kind filter;
    float cutoff;
    float q = 0.7071f;
    float decay = 0.05f;
    float attack = 0.0008f;
    float cutoffEnd = 0.0f;  // a sweep towards this cutoff over `sweep` seconds (0: none)
    float sweep = 0.0f;
    Color color = Color::White;
};

// The last touch of every sound: fade out the tail (no click at the end), set the level.
SynthBuffer Finished(SynthBuffer out, float peak, float fadeOut = 0.0f) {
    // Fading comes before levelling, so a peak lying in the tail is measured as it will be heard.
    // Since the level is set last, the gains in a recipe mostly matter relative to each other.
    out.FadeOut(fadeOut);
    out.Normalize(peak);
    return out;
}

// One burst of filtered noise. The seed fixes the random sequence, so layers that sound together
// take different seeds, or they would be built on the same noise.
SynthBuffer Noise(const NoiseLayer& n, std::uint32_t seed) {
    SynthBuffer out(n.seconds);
    SynthNoise noise(seed);
    SynthFilter filter(n.filter, Rate, n.cutoff, n.q);
    for (int i = 0; i < out.Size(); ++i) {
        const float t = out.TimeAt(i);
        // The sweep moves the cutoff once every 32 samples, about 0.7 ms at 44.1 kHz, which spares
        // a recalculation per sample. The blast in Shot goes from 6000 to 900 Hz over 0.5 s,
        // passing about 2320 Hz halfway, and then stays at 900.
        if (n.cutoffEnd > 0.0f && (i & 31) == 0) filter.Set(Glide(t, n.cutoff, n.cutoffEnd, n.sweep), n.q);
        const float source = n.color == Color::White ? noise.White() : n.color == Color::Pink ? noise.Pink() : noise.Brown();
        out[i] = filter.Process(source) * Strike(t, n.attack, n.decay);
    }
    return out;
}

// Also filled by position. With glide left at 0 the tone holds `to` throughout.
struct ToneLayer {
    float seconds;
    Waveform wave;
    float from;
    float to;
    float glide = 0.0f;
    float decay = 0.1f;
    float attack = 0.001f;
};

// The oscillator is asked for a new frequency at every sample and carries its phase along, so a
// gliding pitch stays continuous.
SynthBuffer Tone(const ToneLayer& l) {
    SynthBuffer out(l.seconds);
    SynthOscillator osc(l.wave, Rate);
    for (int i = 0; i < out.Size(); ++i) {
        const float t = out.TimeAt(i);
        out[i] = osc.Next(Glide(t, l.from, l.to, l.glide)) * Strike(t, l.attack, l.decay);
    }
    return out;
}

struct Partial {
    float frequency;
    float gain;
    float decay;
};

// Struck metal, glass or a bell: sine partials, each fading at its own rate.
SynthBuffer Ring(float seconds, std::initializer_list<Partial> partials) {
    SynthBuffer out(seconds);
    for (const Partial& p : partials) {
        SynthOscillator osc(Waveform::Sine, Rate);
        // Partials add up in the one buffer. Each has its own oscillator starting at phase 0, and
        // the very short attack keeps the strike sharp while its first sample is still zero.
        for (int i = 0; i < out.Size(); ++i) out[i] += osc.Next(p.frequency) * p.gain * Strike(out.TimeAt(i), 0.0005f, p.decay);
    }
    return out;
}

SynthBuffer Shot() {
    SynthBuffer out(1.6f);
    out.Mix(Noise({0.1f, Kind::HighPass, 1500.0f, 0.7f, 0.012f}, 11), 1.0f);  // crack
    out.Mix(Noise({0.8f, Kind::LowPass, 6000.0f, 0.9f, 0.11f, 0.001f, 900.0f, 0.5f}, 12), 1.0f);  // blast
    // The bark: the body of the report, where small speakers still carry it.
    out.Mix(Noise({0.6f, Kind::BandPass, 1100.0f, 0.8f, 0.1f, 0.002f}, 14), 3.5f);
    out.Mix(Tone({0.9f, Waveform::Sine, 110.0f, 40.0f, 0.3f, 0.15f, 0.002f}), 0.6f);  // boom
    // The room answering, in the mids and below.
    out.Mix(Noise({1.6f, Kind::BandPass, 700.0f, 0.6f, 0.4f, 0.02f, 0.0f, 0.0f, Color::Pink}, 15), 1.0f);
    out.Mix(Noise({1.6f, Kind::LowPass, 500.0f, 0.7f, 0.45f, 0.02f, 0.0f, 0.0f, Color::Brown}, 13), 0.25f);
    // Soft clipping depends on the level it is given, so in this recipe the absolute gains above
    // change the character of the sound, not just the balance.
    out.SoftClip(2.5f);
    return Finished(std::move(out), 0.95f, 0.1f);
}

// A small mechanical click: a bright noise tick over a few metal partials.
SynthBuffer Click(float centre, std::initializer_list<Partial> partials, std::uint32_t seed) {
    SynthBuffer out(0.12f);
    out.Mix(Noise({0.03f, Kind::BandPass, centre, 2.0f, 0.004f}, seed), 1.0f);
    out.Mix(Ring(0.12f, partials), 0.4f);
    return out;
}

SynthBuffer BlankClick() {
    SynthBuffer out(0.3f);
    out.Mix(Click(3500.0f, {{2300.0f, 1.0f, 0.03f}, {4100.0f, 0.6f, 0.02f}, {6900.0f, 0.3f, 0.012f}}, 21), 1.0f);
    // A second, duller click follows 45 ms later at half the gain, while the ring of the first may
    // still sound.
    out.Mix(Click(2800.0f, {{1900.0f, 1.0f, 0.02f}, {3700.0f, 0.5f, 0.015f}}, 22), 0.5f, 0.045f);
    return Finished(std::move(out), 0.7f);
}

// Metal sliding on metal, swelling and fading over `seconds`.
SynthBuffer Slide(float seconds, float centre, std::uint32_t seed) {
    // A decay of 10 s is practically flat over a fraction of a second, and the attack is 0, so the
    // shape comes from the half sine below: zero at the start, full at seconds / 2, about zero at
    // the end.
    SynthBuffer out = Noise({seconds, Kind::BandPass, centre, 3.0f, 10.0f, 0.0f}, seed);
    for (int i = 0; i < out.Size(); ++i) out[i] *= std::sin(3.14159265f * out.TimeAt(i) / seconds);
    return out;
}

// A heavier knock of three layers: noise around `centre`, a low tone dropping to `thump` from a
// fifth above it in frequency, and two partials tied to `centre`. For 1800 Hz these lie at 1926
// and 3420 Hz, not in a whole-number ratio, which sounds metallic.
SynthBuffer Clack(float centre, float thump, std::uint32_t seed) {
    SynthBuffer out(0.2f);
    out.Mix(Noise({0.06f, Kind::BandPass, centre, 1.5f, 0.008f}, seed), 1.0f);
    out.Mix(Tone({0.2f, Waveform::Sine, thump * 1.2f, thump, 0.03f, 0.03f}), 0.5f);
    out.Mix(Ring(0.2f, {{centre * 1.07f, 1.0f, 0.025f}, {centre * 1.9f, 0.5f, 0.015f}}), 0.25f);
    return out;
}

SynthBuffer BoltPull() {
    SynthBuffer out(0.6f);
    out.Mix(Clack(1800.0f, 200.0f, 31), 1.0f);
    // The slide runs from 0.03 to 0.19 s, between the clack at 0 and the lower one at 0.24 s.
    out.Mix(Slide(0.16f, 2600.0f, 32), 0.3f, 0.03f);
    out.Mix(Clack(1400.0f, 160.0f, 33), 1.0f, 0.24f);
    return Finished(std::move(out), 0.85f, 0.05f);
}

SynthBuffer ShellLoad() {
    SynthBuffer out(0.35f);
    out.Mix(Slide(0.12f, 3000.0f, 41), 0.35f);
    // Click and thump both start at 0.12 s, the moment the slide ends; change the slide's length
    // and these offsets have to follow.
    out.Mix(Noise({0.05f, Kind::BandPass, 2500.0f, 2.0f, 0.006f}, 42), 1.0f, 0.12f);
    out.Mix(Tone({0.15f, Waveform::Sine, 300.0f, 260.0f, 0.02f, 0.02f}), 0.6f, 0.12f);
    return Finished(std::move(out), 0.7f, 0.04f);
}

SynthBuffer ShellDrop() {
    SynthBuffer out(0.7f);
    // The gaps shrink from 0.14 to 0.09 to 0.06 s and the gains fall with them, as bounces do. The
    // two arrays are read in step, one entry per bounce.
    const float times[] = {0.0f, 0.14f, 0.23f, 0.29f};
    const float gains[] = {1.0f, 0.5f, 0.3f, 0.15f};
    for (int k = 0; k < 4; ++k) {
        // Each bounce rings 3% of the base pitch higher than the last: the lowest partial goes
        // 3100, 3193, 3286, 3379 Hz, so the bounces are not copies of one another.
        const float detune = 1.0f + 0.03f * static_cast<float>(k);
        out.Mix(Ring(0.3f, {{3100.0f * detune, 1.0f, 0.04f}, {5300.0f * detune, 0.6f, 0.025f}, {7900.0f * detune, 0.3f, 0.015f}}),
                gains[k], times[k]);
        out.Mix(Noise({0.02f, Kind::HighPass, 4000.0f, 0.7f, 0.002f}, 50 + static_cast<std::uint32_t>(k)), gains[k] * 0.5f,
                times[k]);
    }
    return Finished(std::move(out), 0.6f, 0.05f);
}

// One strike of a spent casing on wood: the brass head's bright ring over the hull's short knock.
SynthBuffer CasingTick() {
    // All layers start together; the noise and the low tone have the short decays, so the ring
    // outlasts them.
    SynthBuffer out(0.25f);
    out.Mix(Ring(0.25f, {{3300.0f, 1.0f, 0.035f}, {5600.0f, 0.55f, 0.022f}, {8400.0f, 0.25f, 0.012f}}), 1.0f);
    out.Mix(Noise({0.04f, Kind::BandPass, 1800.0f, 1.4f, 0.005f}, 141), 0.8f);
    out.Mix(Tone({0.08f, Waveform::Sine, 700.0f, 520.0f, 0.01f, 0.012f}), 0.35f);
    return Finished(std::move(out), 0.6f, 0.03f);
}

SynthBuffer AmmoBoxDrop() {
    SynthBuffer out(0.8f);
    out.Mix(Tone({0.5f, Waveform::Sine, 110.0f, 60.0f, 0.1f, 0.08f, 0.002f}), 1.0f);
    out.Mix(Noise({0.3f, Kind::LowPass, 900.0f, 0.8f, 0.05f}, 61), 0.8f);
    const float rattle[] = {0.03f, 0.07f, 0.1f, 0.16f, 0.21f};
    for (int k = 0; k < 5; ++k) {
        const float f = 2500.0f + 450.0f * static_cast<float>(k);
        // Later rattles are higher and softer: the first is at 2500 Hz with gain 0.25, the fifth
        // at 4300 Hz with gain 0.25 / 2.6, about 0.096.
        out.Mix(Ring(0.15f, {{f, 1.0f, 0.02f}, {f * 1.7f, 0.5f, 0.012f}}), 0.25f / (1.0f + 0.4f * static_cast<float>(k)),
                rattle[k]);
    }
    return Finished(std::move(out), 0.85f, 0.05f);
}

// The valves closing over each thump: a short, muffled knock in the mids, which is what small
// speakers carry of a heartbeat.
SynthBuffer ValveKnock(float f, std::uint32_t seed) {
    // Both layers follow `f`: for 340 the tone drops from 425 to 340 Hz and the noise band sits at
    // 476 Hz.
    SynthBuffer out(0.15f);
    out.Mix(Tone({0.15f, Waveform::Sine, f * 1.25f, f, 0.02f, 0.03f, 0.002f}), 1.0f);
    out.Mix(Noise({0.1f, Kind::BandPass, f * 1.4f, 1.2f, 0.02f, 0.002f}, seed), 2.0f);
    return out;
}

// One "lub-dub".
SynthBuffer Beat() {
    SynthBuffer out(0.5f);
    out.Mix(Tone({0.3f, Waveform::Sine, 60.0f, 45.0f, 0.1f, 0.07f, 0.004f}), 1.0f);
    out.Mix(Noise({0.2f, Kind::LowPass, 150.0f, 0.7f, 0.04f, 0.003f}, 71), 1.2f);
    out.Mix(ValveKnock(340.0f, 72), 1.4f);
    // The second thump starts at 0.22 s and lasts 0.28 s, so it ends exactly with the 0.5 s
    // buffer. It is mixed lower than the first, and its knock is higher.
    out.Mix(Tone({0.28f, Waveform::Sine, 70.0f, 50.0f, 0.08f, 0.06f, 0.004f}), 0.7f, 0.22f);
    out.Mix(ValveKnock(420.0f, 73), 1.0f, 0.22f);
    return out;
}

SynthBuffer Heartbeat(int beats, float interval) {
    SynthBuffer out(static_cast<float>(beats) * interval);
    const SynthBuffer beat = Beat();
    // One rendered beat is reused for all. At an interval of 0.45 s the 0.5 s beat overlaps the
    // next by 0.05 s; at 1.1 s it leaves 0.6 s of rest. The total length is beats times interval,
    // the same product that SynthSeconds gives.
    for (int k = 0; k < beats; ++k) out.Mix(beat, 1.0f, static_cast<float>(k) * interval);
    return Finished(std::move(out), 0.9f, 0.02f);
}

SynthBuffer PhoneRing() {
    // The clapper hits two bells in turn, 25 times a second, for 1.9 s; then the pause.
    SynthBuffer out(3.0f);
    const SynthBuffer bellA = Ring(0.5f, {{1180.0f, 1.0f, 0.08f}, {2930.0f, 0.5f, 0.05f}, {4420.0f, 0.25f, 0.03f}});
    const SynthBuffer bellB = Ring(0.5f, {{1330.0f, 1.0f, 0.08f}, {3050.0f, 0.5f, 0.05f}, {4800.0f, 0.25f, 0.03f}});
    // Even strikes take bell A, odd ones bell B. The last begins at 47 / 25 = 1.88 s and its 0.5 s
    // tail ends at 2.38 s, leaving the rest of the 3 s quiet.
    for (int k = 0; k < 48; ++k) out.Mix(k % 2 ? bellB : bellA, 1.0f, static_cast<float>(k) / 25.0f);
    return Finished(std::move(out), 0.8f);
}

SynthBuffer HangUp() {
    SynthBuffer out(0.4f);
    out.Mix(Tone({0.3f, Waveform::Sine, 180.0f, 120.0f, 0.05f, 0.04f, 0.001f}), 1.0f);
    out.Mix(Noise({0.1f, Kind::LowPass, 2000.0f, 0.7f, 0.015f}, 81), 0.7f);
    // A small, bright click 80 ms after the main thump.
    out.Mix(Noise({0.03f, Kind::BandPass, 4000.0f, 2.0f, 0.004f}, 82), 0.4f, 0.08f);
    return Finished(std::move(out), 0.75f, 0.05f);
}

SynthBuffer DialogueBlip() {
    SynthBuffer out(0.07f);
    SynthOscillator osc(Waveform::Square, Rate);
    SynthFilter soften(Kind::LowPass, Rate, 2500.0f);
    // The envelope is applied after the filter, so whatever the filter still holds fades with the
    // note.
    for (int i = 0; i < out.Size(); ++i) out[i] = soften.Process(osc.Next(620.0f)) * Strike(out.TimeAt(i), 0.003f, 0.02f);
    return Finished(std::move(out), 0.5f, 0.01f);
}

SynthBuffer UiHover() {
    SynthBuffer out = Ring(0.05f, {{1800.0f, 1.0f, 0.008f}, {2700.0f, 0.5f, 0.006f}});
    return Finished(std::move(out), 0.35f, 0.005f);
}

SynthBuffer UiClick() {
    SynthBuffer out(0.1f);
    out.Mix(Noise({0.03f, Kind::BandPass, 2000.0f, 1.2f, 0.005f}, 91), 1.0f);
    out.Mix(Tone({0.1f, Waveform::Sine, 800.0f, 600.0f, 0.02f, 0.02f}), 0.5f);
    return Finished(std::move(out), 0.6f, 0.01f);
}

// Not passed through Finished: Walk needs the steps' own levels to set one against another, and
// Render levels the single step itself. The tail is faded here so that a step mixed into a longer
// sound ends without a click. `weight` scales the thump, and at 0.92 it falls from about 87 to 64
// Hz; it also shifts the low-pass, from 800 down to 776 Hz.
SynthBuffer Footstep(std::uint32_t seed, float weight) {
    SynthBuffer out(0.3f);
    out.Mix(Noise({0.3f, Kind::LowPass, 500.0f + 300.0f * weight, 0.8f, 0.035f, 0.003f}, seed), 1.0f);
    out.Mix(Tone({0.3f, Waveform::Sine, 95.0f * weight, 70.0f * weight, 0.04f, 0.05f, 0.003f}), 0.6f);
    // The offset of 1000 keeps this layer's seed clear of the neighbouring steps, whose seeds
    // follow one another.
    out.Mix(Noise({0.02f, Kind::HighPass, 3000.0f, 0.7f, 0.003f}, seed + 1000), 0.15f);
    out.FadeOut(0.03f);
    return out;
}

SynthBuffer Walk() {
    SynthBuffer out(2.4f);
    // Uneven gains, and the lighter weight on every second step, make left and right differ. The
    // steps start at 0, 0.55, 1.1 and 1.65 s.
    const float gains[] = {0.9f, 1.0f, 0.85f, 0.95f};
    for (int k = 0; k < 4; ++k)
        out.Mix(Footstep(101 + static_cast<std::uint32_t>(k), k % 2 ? 0.92f : 1.0f), gains[k], 0.55f * static_cast<float>(k));
    return Finished(std::move(out), 0.75f);
}

// Takes three seeds, from `seed` to `seed` + 2, so callers must space theirs by at least 3. The
// narrow bands at 220 and 480 Hz give the noise a pitch, like a panel resonating.
SynthBuffer KnockOnce(std::uint32_t seed) {
    SynthBuffer out(0.25f);
    out.Mix(Noise({0.25f, Kind::BandPass, 220.0f, 6.0f, 0.06f, 0.001f}, seed), 4.0f);
    out.Mix(Noise({0.2f, Kind::BandPass, 480.0f, 5.0f, 0.04f, 0.001f}, seed + 1), 2.0f);
    out.Mix(Tone({0.2f, Waveform::Sine, 140.0f, 130.0f, 0.02f, 0.03f}), 0.5f);
    out.Mix(Noise({0.01f, Kind::HighPass, 2000.0f, 0.7f, 0.002f}, seed + 2), 0.2f);
    return out;
}

SynthBuffer Knock() {
    SynthBuffer out(1.0f);
    // Seeds 111, 114 and 117 give each knock noise of its own; the third is a little softer.
    for (int k = 0; k < 3; ++k) out.Mix(KnockOnce(111 + 3 * static_cast<std::uint32_t>(k)), k == 2 ? 0.9f : 1.0f, 0.2f * static_cast<float>(k));
    return Finished(std::move(out), 0.85f, 0.05f);
}

SynthBuffer SitDown() {
    SynthBuffer out(1.2f);
    out.Mix(Slide(0.45f, 900.0f, 121), 0.6f);
    // The creak is a saw rising from 130 to 170 Hz with a 6 Hz wobble either way, through a fixed
    // resonance at 700 Hz. Its half-sine envelope starts and ends near zero, so it can be laid in
    // at 0.3 s without a click. 0.45 is its length in all three places and must change together.
    SynthBuffer creak(0.45f);
    SynthOscillator saw(Waveform::Saw, Rate);
    SynthFilter body(Kind::BandPass, Rate, 700.0f, 5.0f);
    for (int i = 0; i < creak.Size(); ++i) {
        const float t = creak.TimeAt(i);
        creak[i] = body.Process(saw.Next(130.0f + 40.0f * t / 0.45f + 6.0f * std::sin(40.0f * t))) *
                   std::sin(3.14159265f * t / 0.45f);
    }
    out.Mix(creak, 0.5f, 0.3f);
    // The weight lands at 0.55 s, while the creak, which lasts until 0.75 s, is still sounding.
    out.Mix(Tone({0.4f, Waveform::Sine, 80.0f, 55.0f, 0.08f, 0.08f, 0.003f}), 1.0f, 0.55f);
    out.Mix(Noise({0.3f, Kind::LowPass, 400.0f, 0.7f, 0.05f}, 122), 0.8f, 0.55f);
    return Finished(std::move(out), 0.8f, 0.1f);
}

SynthBuffer BodyDrag() {
    // The decay of 1000 s leaves both noises level for the whole 2 s; the swell below does the
    // shaping. The two must have the same length, since the loop reads them with one index.
    SynthBuffer out = Noise({2.0f, Kind::LowPass, 600.0f, 0.7f, 1000.0f, 0.0f, 0.0f, 0.0f, Color::Brown}, 131);
    const SynthBuffer scrape = Noise({2.0f, Kind::BandPass, 1500.0f, 2.0f, 1000.0f, 0.0f, 0.0f, 0.0f, Color::Pink}, 132);
    for (int i = 0; i < out.Size(); ++i) {
        const float t = out.TimeAt(i);
        // Moves between 0 and 1, 1.3 times a second. The scrape is multiplied by it three times in
        // all, so it stands out only near the peaks: at 0.5 the drag keeps half its level, the
        // scrape 0.3 * 0.125 = 0.0375.
        const float swell = 0.5f + 0.5f * std::sin(6.2831853f * 1.3f * t);
        out[i] = (out[i] + 0.3f * scrape[i] * swell * swell) * swell;
    }
    // The swell begins at 0.5, not at zero, so without this fade the sound would start abruptly.
    out.FadeIn(0.15f);
    return Finished(std::move(out), 0.7f, 0.4f);
}

SynthBuffer BellNote(float f, float seconds) {
    // The ratios 2.76 and 5.4 are off the harmonic series, which makes the tone bell-like, and
    // higher partials die sooner.
    return Ring(seconds, {{f, 1.0f, 1.2f}, {f * 2.0f, 0.5f, 0.8f}, {f * 2.76f, 0.35f, 0.5f}, {f * 5.4f, 0.15f, 0.2f}});
}

SynthBuffer RewardChime() {
    SynthBuffer out(2.5f);
    const float notes[] = {220.0f, 261.63f, 329.63f};  // A minor, struck one after another
    // Each later note is tuned another 0.2% sharp (261.63 becomes about 262.15 Hz), so that the
    // shared overtones beat slowly. Notes are as long as the whole buffer although two start late;
    // the closing fade hides where they are cut.
    for (int k = 0; k < 3; ++k) out.Mix(BellNote(notes[k] * (1.0f + 0.002f * static_cast<float>(k)), 2.5f), 1.0f, 0.12f * static_cast<float>(k));
    return Finished(std::move(out), 0.7f, 0.3f);
}

// A pad note: detuned saws through a soft low-pass, swelling in and fading out.
SynthBuffer PadNote(float f, float hold) {
    const SynthEnvelope env{0.8f, 0.5f, 0.8f, 1.2f};
    // Longer than `hold` by the release, so a pad held for one bar fades under the next chord.
    SynthBuffer out(hold + env.release);
    SynthOscillator a(Waveform::Saw, Rate), b(Waveform::Saw, Rate, 0.37f);
    SynthFilter warm(Kind::LowPass, Rate, 900.0f);
    for (int i = 0; i < out.Size(); ++i)
        out[i] = warm.Process(0.5f * (a.Next(f * 0.997f) + b.Next(f * 1.003f))) * env.At(out.TimeAt(i), hold);
    return out;
}

SynthBuffer MusicBoxNote(float f) {
    return Ring(2.0f, {{f, 1.0f, 0.6f}, {f * 2.0f, 0.25f, 0.3f}, {f * 3.0f, 0.08f, 0.15f}});
}

SynthBuffer MusicLoop() {
    // Four bars of four seconds (A minor, F, D minor, E) over a drone. Rendered twice and the
    // second pass kept: tails of the first pass fill the start, every filter has settled, so the
    // end runs into the start without a seam. Every periodic part repeats a whole number of
    // times in 16 s.
    constexpr float Loop = 16.0f, Bar = 4.0f;
    SynthBuffer out(2.0f * Loop);

    SynthBuffer drone(2.0f * Loop);
    SynthOscillator d1(Waveform::Saw, Rate), d2(Waveform::Saw, Rate, 0.5f);
    SynthFilter droneFilter(Kind::LowPass, Rate, 220.0f, 1.2f);
    for (int i = 0; i < drone.Size(); ++i) {
        const float t = drone.TimeAt(i);
        // One full sine per loop, moving the cutoff between 100 and 340 Hz, so it is back where it
        // began at the seam. It is updated every 64 samples.
        if ((i & 63) == 0) droneFilter.Set(220.0f + 120.0f * std::sin(6.2831853f * t / Loop), 1.2f);
        // In 16 s these make 880 and 884 whole cycles, and their beat of 0.25 Hz makes 4. A new
        // frequency here has to be a multiple of 1/16 Hz, or the drone would jump at the seam.
        drone[i] = droneFilter.Process(0.5f * (d1.Next(55.0f) + d2.Next(55.25f)));
    }
    out.Mix(drone, 0.5f);

    // One row per bar, in Hz; the melody rows below match them bar for bar.
    const float chords[4][3] = {{110.0f, 130.81f, 164.81f},
                                {87.31f, 110.0f, 130.81f},
                                {146.83f, 174.61f, 220.0f},
                                {82.41f, 103.83f, 123.47f}};
    const float melody[4][3] = {{659.26f, 523.25f, 440.0f},
                                {440.0f, 523.25f, 698.46f},
                                {587.33f, 698.46f, 880.0f},
                                {659.26f, 830.61f, 493.88f}};
    // Despite the name these are seconds from the start of the bar, added to `start` as they are.
    const float melodyBeats[3] = {0.0f, 1.5f, 2.5f};
    const SynthBuffer kick = Tone({0.8f, Waveform::Sine, 55.0f, 40.0f, 0.1f, 0.12f, 0.004f});
    for (int pass = 0; pass < 2; ++pass)
        for (int bar = 0; bar < 4; ++bar) {
            // The third bar of the second pass starts at 16 + 8 = 24 s, so its second melody note
            // falls at 25.5 s, which is 9.5 s into the finished loop.
            const float start = static_cast<float>(pass) * Loop + static_cast<float>(bar) * Bar;
            for (float f : chords[bar]) out.Mix(PadNote(f, Bar), 0.22f, start);
            for (int n = 0; n < 3; ++n) out.Mix(MusicBoxNote(melody[bar][n]), 0.12f, start + melodyBeats[n]);
            out.Mix(kick, 0.6f, start);
            out.Mix(kick, 0.45f, start + 2.0f);
        }
    // Keeps 16 to 32 s. The release of the pad begun at 12 s in the first pass sounds past 16 s,
    // and so stands at the start of the loop where the last bar's own tail belongs.
    out.Crop(Loop, Loop);
    // No fade-out is asked for, as a fade would be heard as a dip at each repeat.
    return Finished(std::move(out), 0.6f);
}

SynthBuffer Render(SynthSound sound) {
    switch (sound) {
        case SynthSound::Shot: return Shot();
        case SynthSound::BlankClick: return BlankClick();
        case SynthSound::BoltPull: return BoltPull();
        case SynthSound::ShellLoad: return ShellLoad();
        case SynthSound::ShellDrop: return ShellDrop();
        case SynthSound::AmmoBoxDrop: return AmmoBoxDrop();
        case SynthSound::HeartbeatSlow: return Heartbeat(4, 1.1f);
        case SynthSound::HeartbeatFast: return Heartbeat(8, 0.45f);
        case SynthSound::PhoneRing: return PhoneRing();
        case SynthSound::HangUp: return HangUp();
        case SynthSound::DialogueBlip: return DialogueBlip();
        case SynthSound::UiHover: return UiHover();
        case SynthSound::UiClick: return UiClick();
        case SynthSound::Footstep: return Finished(Footstep(100, 1.0f), 0.7f);
        case SynthSound::Walk: return Walk();
        case SynthSound::Knock: return Knock();
        case SynthSound::SitDown: return SitDown();
        case SynthSound::BodyDrag: return BodyDrag();
        case SynthSound::RewardChime: return RewardChime();
        case SynthSound::MusicLoop: return MusicLoop();
        case SynthSound::CasingTick: return CasingTick();
    }
    // Reached only for a value outside the enum; the answer is an empty buffer, as SynthSeconds
    // answers 0.
    return SynthBuffer(0.0f);
}

}  // namespace

const char* ToString(SynthSound sound) {
    switch (sound) {
        case SynthSound::Shot: return "Shot";
        case SynthSound::BlankClick: return "BlankClick";
        case SynthSound::BoltPull: return "BoltPull";
        case SynthSound::ShellLoad: return "ShellLoad";
        case SynthSound::ShellDrop: return "ShellDrop";
        case SynthSound::AmmoBoxDrop: return "AmmoBoxDrop";
        case SynthSound::HeartbeatSlow: return "HeartbeatSlow";
        case SynthSound::HeartbeatFast: return "HeartbeatFast";
        case SynthSound::PhoneRing: return "PhoneRing";
        case SynthSound::HangUp: return "HangUp";
        case SynthSound::DialogueBlip: return "DialogueBlip";
        case SynthSound::UiHover: return "UiHover";
        case SynthSound::UiClick: return "UiClick";
        case SynthSound::Footstep: return "Footstep";
        case SynthSound::Walk: return "Walk";
        case SynthSound::Knock: return "Knock";
        case SynthSound::SitDown: return "SitDown";
        case SynthSound::BodyDrag: return "BodyDrag";
        case SynthSound::RewardChime: return "RewardChime";
        case SynthSound::MusicLoop: return "MusicLoop";
        case SynthSound::CasingTick: return "CasingTick";
    }
    return "Unknown";
}

// A second record of the buffer lengths in the recipes. SynthSamples announces the frame count
// from here, so a changed recipe length must be changed here too. The heartbeats are written as
// products to round as Heartbeat does.
float SynthSeconds(SynthSound sound) {
    switch (sound) {
        case SynthSound::Shot: return 1.6f;
        case SynthSound::BlankClick: return 0.3f;
        case SynthSound::BoltPull: return 0.6f;
        case SynthSound::ShellLoad: return 0.35f;
        case SynthSound::ShellDrop: return 0.7f;
        case SynthSound::AmmoBoxDrop: return 0.8f;
        case SynthSound::HeartbeatSlow: return 4.0f * 1.1f;
        case SynthSound::HeartbeatFast: return 8.0f * 0.45f;
        case SynthSound::PhoneRing: return 3.0f;
        case SynthSound::HangUp: return 0.4f;
        case SynthSound::DialogueBlip: return 0.07f;
        case SynthSound::UiHover: return 0.05f;
        case SynthSound::UiClick: return 0.1f;
        case SynthSound::Footstep: return 0.3f;
        case SynthSound::Walk: return 2.4f;
        case SynthSound::Knock: return 1.0f;
        case SynthSound::SitDown: return 1.2f;
        case SynthSound::BodyDrag: return 2.0f;
        case SynthSound::RewardChime: return 2.5f;
        case SynthSound::MusicLoop: return 16.0f;
        case SynthSound::CasingTick: return 0.25f;
    }
    return 0.0f;
}

// Building a silent buffer lets SynthBuffer turn seconds into frames, so the rounding is the same
// as in the recipes.
int SynthFrames(SynthSound sound) { return SynthBuffer(SynthSeconds(sound)).Size(); }

std::vector<float> RenderSynthSound(SynthSound sound) {
    const SynthBuffer buffer = Render(sound);
    std::vector<float> out(static_cast<std::size_t>(buffer.Size()));
    for (int i = 0; i < buffer.Size(); ++i) out[static_cast<std::size_t>(i)] = buffer[i];
    return out;
}

std::shared_ptr<ClipSamples> SynthSamples(SynthSound sound) {
    // The samples never change: each sound is rendered at most once per process, when something
    // first reads it (every engine asks again; a headless game never reads any).
    static std::array<std::shared_ptr<ClipSamples>, std::size(AllSynthSounds)> made;
    // The enum value is the index, so enumerators must count up from 0 without gaps and
    // AllSynthSounds, which sizes the array, must list each of them once.
    std::shared_ptr<ClipSamples>& samples = made[static_cast<std::size_t>(sound)];
    if (!samples) {
        // Only the length is worked out now. The callback holds `sound` by value, so it can run
        // long after this call has returned.
        samples = std::make_shared<ClipSamples>(SynthFrames(sound), 1, [sound] { return RenderSynthSound(sound); });
    }
    return samples;
}

std::unique_ptr<AudioClip> Synthesize(SynthSound sound) {
    return AudioClip::CreateDeferred(ToString(sound), 1, SynthBuffer::DefaultSampleRate, SynthSamples(sound));
}

}  // namespace eng
