/*
 * Checks the synthesizer at two levels: finished clips against a table of lengths, peaks and loop
 * flags, and the building blocks on their own, with signals whose right answer can be worked out.
 * Tests of finished clips go through Clip(), which keeps a sound after its first synthesis, and
 * measure loudness over a stretch of time with Rms(). Times are turned directly into sample
 * indices, which holds because the clips have one channel. The building-block tests make their own
 * objects and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "audio/SynthBuffer.h"
#include "audio/SynthEnvelope.h"
#include "audio/SynthFilter.h"
#include "audio/SynthNoise.h"
#include "audio/SynthOscillator.h"
#include "audio/SynthSounds.h"

using namespace eng;

namespace {

// Loudness of the samples between two times in seconds. At 44100 Hz, 1.2 to 1.5 s covers indices
// 52920 up to but not including 66150. The end is cut to the clip's length, and an empty range
// gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& s, float from, float to, int rate) {
    const auto a = static_cast<std::size_t>(from * static_cast<float>(rate));
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * static_cast<float>(rate)));
    // Summed in double: the music has 16 * 44100 = 705600 samples, enough for a float sum to lose
    // small squares.
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// The clips are generated once for the whole suite (the music takes a moment).
const AudioClip& Clip(SynthSound sound) {
    // The map owns the clips until the program exits, so the returned references stay valid while
    // more sounds are added.
    static std::map<SynthSound, std::unique_ptr<AudioClip>> clips;
    auto& clip = clips[sound];
    if (!clip) clip = Synthesize(sound);
    return *clip;
}

// The figures one clip must meet: its length, its highest absolute sample, and whether it is meant
// to run from its end back into its start.
struct Expected {
    SynthSound sound;
    float seconds;
    float peak;
    bool loops;
};

const Expected Sounds[] = {
    {SynthSound::Shot, 1.6f, 0.95f, false},        {SynthSound::BlankClick, 0.3f, 0.7f, false},
    {SynthSound::BoltPull, 0.6f, 0.85f, false},    {SynthSound::ShellLoad, 0.35f, 0.7f, false},
    {SynthSound::ShellDrop, 0.7f, 0.6f, false},    {SynthSound::AmmoBoxDrop, 0.8f, 0.85f, false},
    {SynthSound::HeartbeatSlow, 4.4f, 0.9f, false}, {SynthSound::HeartbeatFast, 3.6f, 0.9f, false},
    {SynthSound::PhoneRing, 3.0f, 0.8f, true},     {SynthSound::HangUp, 0.4f, 0.75f, false},
    {SynthSound::DialogueBlip, 0.07f, 0.5f, false}, {SynthSound::UiHover, 0.05f, 0.35f, false},
    {SynthSound::UiClick, 0.1f, 0.6f, false},      {SynthSound::Footstep, 0.3f, 0.7f, false},
    {SynthSound::Walk, 2.4f, 0.75f, false},        {SynthSound::Knock, 1.0f, 0.85f, false},
    {SynthSound::SitDown, 1.2f, 0.8f, false},      {SynthSound::BodyDrag, 2.0f, 0.7f, false},
    {SynthSound::RewardChime, 2.5f, 0.7f, false},  {SynthSound::MusicLoop, 16.0f, 0.6f, true},
    {SynthSound::CasingTick, 0.25f, 0.6f, false},
};

}  // namespace

TEST(SynthTest, EverySoundHasItsLengthAndPeakAndEndsCleanly) {
    // A sound added to AllSynthSounds needs a row in the table too, or the sizes differ and the
    // test stops here.
    ASSERT_EQ(std::size(Sounds), std::size(AllSynthSounds));
    for (const Expected& e : Sounds) {
        const AudioClip& clip = Clip(e.sound);
        SCOPED_TRACE(ToString(e.sound));
        EXPECT_EQ(clip.GetName(), ToString(e.sound));
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_EQ(clip.Frequency(), 44100);
        // The length may be off by one sample at most.
        EXPECT_NEAR(clip.Length(), e.seconds, 1.0f / 44100.0f);
        EXPECT_NEAR(clip.Peak(), e.peak, 1e-4);
        for (float s : clip.Samples()) ASSERT_TRUE(std::isfinite(s));
        // The floor scales with the clip's own peak: for the shot it is 0.02 * 0.95 = 0.019.
        EXPECT_GT(Rms(clip.Samples(), 0.0f, e.seconds, 44100), 0.02f * e.peak);  // not silence
        // A looping clip is followed by its own start, so it need not fade to zero at the end.
        if (!e.loops) {
            EXPECT_LT(std::fabs(clip.Samples().back()), 1e-3f);  // no click at the end
        }
    }
}

TEST(SynthTest, TheShotHitsHardAndDiesAway) {
    const AudioClip& shot = Clip(SynthSound::Shot);
    const float attack = Rms(shot.Samples(), 0.0f, 0.1f, 44100);
    const float tail = Rms(shot.Samples(), 1.2f, 1.5f, 44100);
    EXPECT_GT(attack, 0.2f);
    // A tenth of the amplitude means the tail is at least 20 dB below the attack.
    EXPECT_LT(tail, attack / 10.0f);
    EXPECT_GT(tail, 0.0f);  // the room still rings
}

TEST(SynthTest, TheRingPausesAndTheMusicLoopsWithoutASeam) {
    const auto& ring = Clip(SynthSound::PhoneRing).Samples();
    EXPECT_GT(Rms(ring, 0.1f, 1.8f, 44100), 0.1f);
    EXPECT_LT(Rms(ring, 2.5f, 3.0f, 44100), 1e-3f);

    const auto& music = Clip(SynthSound::MusicLoop).Samples();
    float largestStep = 0.0f;
    // The largest jump between neighbouring samples inside the loop serves as the yardstick for
    // the jump across the seam.
    for (std::size_t i = 1; i < music.size(); ++i) largestStep = std::max(largestStep, std::fabs(music[i] - music[i - 1]));
    // Running off the end into the start is no larger a jump than the music makes anyway.
    EXPECT_LE(std::fabs(music.front() - music.back()), largestStep);
    // A fixed limit as well, since one sharp attack inside the music would make the yardstick
    // above very generous.
    EXPECT_LT(std::fabs(music.front() - music.back()), 0.02f);
}

TEST(SynthTest, SoundsAreTheSameOnEveryRun) {
    const auto again = Synthesize(SynthSound::Knock);
    EXPECT_EQ(again->Samples(), Clip(SynthSound::Knock).Samples());
}

TEST(SynthTest, OscillatorsRunAtTheirFrequency) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        SynthOscillator osc(w, 44100, 0.1f);
        int rising = 0;
        float previous = osc.Next(440.0f);
        float peak = 0.0f;
        // Starts at 1 because the first sample was already taken as `previous`. The run covers one
        // second, so the number of cycles equals the frequency in Hz.
        for (int i = 1; i < 44100; ++i) {
            const float s = osc.Next(440.0f);
            // A saw is counted at its sharp drop, once a cycle; its normal step at 440 Hz is only
            // about 2 * 440 / 44100 = 0.02, far from the threshold of 1. The other shapes are
            // counted where they cross zero upwards.
            if (w == Waveform::Saw ? s < previous - 1.0f : (previous < 0.0f && s >= 0.0f)) ++rising;
            peak = std::max(peak, std::fabs(s));
            previous = s;
        }
        // One cycle either way is allowed, as the run may begin or end in the middle of one.
        EXPECT_NEAR(rising, 440, 1) << static_cast<int>(w);
        EXPECT_LT(peak, 1.2f);
        EXPECT_GT(peak, 0.9f);
    }
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
    // Feeds a sine of peak 1 through a new filter, so the output's peak is the gain at that
    // frequency and no state carries over between calls.
    auto gainAt = [](SynthFilter::Kind kind, float cutoff, float frequency) {
        SynthFilter filter(kind, 44100, cutoff);
        SynthOscillator osc(Waveform::Sine, 44100);
        float peak = 0.0f;
        for (int i = 0; i < 44100; ++i) {
            const float y = filter.Process(osc.Next(frequency));
            // The first half second is left out, so the filter's start-up swing does not count as
            // gain.
            if (i > 22050) peak = std::max(peak, std::fabs(y));
        }
        return peak;
    };
    EXPECT_NEAR(gainAt(SynthFilter::Kind::LowPass, 500.0f, 50.0f), 1.0f, 0.02f);
    // The tone lies ten times above the cutoff. A slope of 12 dB per octave leaves about 0.01
    // there and passes; 6 dB per octave would leave about 0.1 and fail.
    EXPECT_LT(gainAt(SynthFilter::Kind::LowPass, 500.0f, 5000.0f), 0.02f);
    EXPECT_NEAR(gainAt(SynthFilter::Kind::HighPass, 500.0f, 5000.0f), 1.0f, 0.02f);
    EXPECT_LT(gainAt(SynthFilter::Kind::HighPass, 500.0f, 50.0f), 0.02f);
    EXPECT_NEAR(gainAt(SynthFilter::Kind::BandPass, 1000.0f, 1000.0f), 1.0f, 0.02f);
    // Each side of a second-order band-pass falls half as steeply as the low-pass above, hence the
    // looser limit.
    EXPECT_LT(gainAt(SynthFilter::Kind::BandPass, 1000.0f, 10000.0f), 0.15f);
}

TEST(SynthTest, EnvelopesRiseHoldAndFall) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s, with the release starting at
    // 1.0 s. At 0.2 s the decay is halfway from 1 to 0.5, giving 0.75. At 1.2 s half of the
    // release has passed, giving 0.25.
    const SynthEnvelope e{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_FLOAT_EQ(e.At(-0.1f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.At(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.At(0.2f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(e.At(0.8f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.At(1.2f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(e.At(1.5f, 1.0f), 0.0f);
    // When both arguments are equal the level has fallen to 1/e, about 0.37.
    EXPECT_NEAR(SynthEnvelope::Decay(0.3f, 0.3f), std::exp(-1.0f), 1e-6);
}

TEST(SynthTest, NoiseIsCentredAndBounded) {
    SynthNoise noise(7);
    double sum = 0.0;
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float w = noise.White();
        sum += w;
        low = std::min(low, w);
        high = std::max(high, w);
    }
    // The mean of 100000 uniform values strays by about 0.58 / sqrt(100000) = 0.002, so 0.01
    // leaves ample room.
    EXPECT_NEAR(sum / 100000.0, 0.0, 0.01);
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    // Coloured noise stays within full scale too, and centred.
    for (auto colour : {&SynthNoise::Pink, &SynthNoise::Brown}) {
        double colourSum = 0.0;
        float largest = 0.0f;
        for (int i = 0; i < 100000; ++i) {
            const float v = (noise.*colour)();
            colourSum += v;
            largest = std::max(largest, std::fabs(v));
        }
        // Wider than for white noise: neighbouring coloured samples resemble each other, so their
        // mean settles more slowly.
        EXPECT_NEAR(colourSum / 100000.0, 0.0, 0.05);
        EXPECT_LE(largest, 1.0f);
        // Guards against noise that stays in range merely by being scaled down to almost nothing.
        EXPECT_GT(largest, 0.2f);
    }
}

TEST(SynthTest, BuffersMixAtAnOffsetAndNormalize) {
    // At a rate of 100, one second is 100 samples, so times below read directly as indices.
    SynthBuffer out(1.0f, 100);
    SynthBuffer layer(0.5f, 100);
    for (int i = 0; i < layer.Size(); ++i) layer[i] = 1.0f;
    // Adds the layer at gain 0.5 from index 75. Of its 50 samples the first 25 fit, filling 75 to
    // 99.
    out.Mix(layer, 0.5f, 0.75f);  // runs past the end: cut
    EXPECT_EQ(out[74], 0.0f);
    EXPECT_EQ(out[75], 0.5f);
    EXPECT_EQ(out[99], 0.5f);
    out.Normalize(0.8f);
    EXPECT_FLOAT_EQ(out.Peak(), 0.8f);
    // Keeps 0.1 s from 0.7 s on, the old indices 70 to 79. The step from 74 to 75 therefore moves
    // to 4 and 5, and the level is 0.8 after normalizing.
    out.Crop(0.7f, 0.1f);
    EXPECT_EQ(out.Size(), 10);
    EXPECT_EQ(out[4], 0.0f);
    EXPECT_FLOAT_EQ(out[5], 0.8f);
}
