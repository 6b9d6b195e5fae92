// Compares every synthesized sound with features of the clips as first made (length, loudness
// over time, spectrum in bands), so that a faster synthesizer cannot change how they sound.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/SynthSounds.h"

using namespace eng;

namespace {

constexpr int FftSize = 4096;
constexpr int Bands = 24;     // log-spaced from 40 Hz to 20 kHz
constexpr int Segments = 16;  // loudness over the clip's length
const char* ReferencePath = SHELLGAME_TEST_DATA_DIR "/synth-features.json";

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

struct Features {
    int frames = 0;
    std::vector<double> bandsDb;     // share of the energy in each band, in dB
    std::vector<double> segmentRms;  // RMS of each 1/Segments of the clip
};

// Welch's average of Hann-windowed, half-overlapping frames: the power in each FFT bin.
std::vector<double> PowerSpectrum(const std::vector<float>& s) {
    std::vector<double> power(FftSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> buffer(FftSize);
    for (std::size_t start = 0; start < s.size(); start += FftSize / 2) {
        for (int i = 0; i < FftSize; ++i) {
            const std::size_t at = start + static_cast<std::size_t>(i);
            const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * i / (FftSize - 1));
            buffer[static_cast<std::size_t>(i)] = at < s.size() ? s[at] * hann : 0.0;
        }
        Fft(buffer);
        for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(buffer[k]);
    }
    return power;
}

double BinHz(std::size_t bin, const AudioClip& clip) { return static_cast<double>(bin) * clip.Frequency() / FftSize; }

Features Measure(const AudioClip& clip) {
    const std::vector<float>& s = clip.Samples();
    Features f;
    f.frames = clip.SampleCount();
    const std::vector<double> power = PowerSpectrum(s);
    std::vector<double> bands(Bands, 1e-30);
    double total = 1e-30;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = BinHz(k, clip);
        const int band = static_cast<int>(std::floor(Bands * std::log(hz / 40.0) / std::log(20000.0 / 40.0)));
        if (band < 0 || band >= Bands) continue;
        bands[static_cast<std::size_t>(band)] += power[k];
        total += power[k];
    }
    for (double b : bands) f.bandsDb.push_back(10.0 * std::log10(b / total));
    for (int seg = 0; seg < Segments; ++seg) {
        const std::size_t a = s.size() * static_cast<std::size_t>(seg) / Segments;
        const std::size_t b = s.size() * static_cast<std::size_t>(seg + 1) / Segments;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
        f.segmentRms.push_back(b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0);
    }
    return f;
}

// The share of a clip's energy (above DC) between two frequencies.
double BandShare(const AudioClip& clip, double fromHz, double toHz) {
    const std::vector<double> power = PowerSpectrum(clip.Samples());
    double inside = 0.0, total = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = BinHz(k, clip);
        total += power[k];
        if (hz >= fromHz && hz < toHz) inside += power[k];
    }
    return total > 0.0 ? inside / total : 0.0;
}

nlohmann::json ToJson(const Features& f) {
    return {{"frames", f.frames}, {"bandsDb", f.bandsDb}, {"segmentRms", f.segmentRms}};
}

}  // namespace

// SHELLGAME_WRITE_SYNTH_FEATURES=1 records the reference from the synthesizer as it stands.
TEST(SynthSpectrumTest, EverySoundKeepsItsLengthLoudnessAndSpectrum) {
    if (std::getenv("SHELLGAME_WRITE_SYNTH_FEATURES")) {
        nlohmann::json all;
        for (SynthSound sound : AllSynthSounds) all[ToString(sound)] = ToJson(Measure(*Synthesize(sound)));
        std::ofstream(ReferencePath) << all.dump(1) << "\n";
        GTEST_SKIP() << "wrote " << ReferencePath;
    }
    std::ifstream in(ReferencePath);
    ASSERT_TRUE(in) << "no reference at " << ReferencePath;
    const nlohmann::json reference = nlohmann::json::parse(in);
    for (SynthSound sound : AllSynthSounds) {
        SCOPED_TRACE(ToString(sound));
        const nlohmann::json& want = reference.at(ToString(sound));
        const Features got = Measure(*Synthesize(sound));
        EXPECT_EQ(got.frames, want.at("frames").get<int>());
        const auto bands = want.at("bandsDb").get<std::vector<double>>();
        for (int b = 0; b < Bands; ++b) {
            // Bands that hold a real share of the sound stay within half a decibel; faint ones
            // (below -40 dB of the whole) within a few.
            const double tolerance = bands[static_cast<std::size_t>(b)] > -40.0 ? 0.5 : 3.0;
            EXPECT_NEAR(got.bandsDb[static_cast<std::size_t>(b)], bands[static_cast<std::size_t>(b)], tolerance) << "band " << b;
        }
        const auto rms = want.at("segmentRms").get<std::vector<double>>();
        for (int seg = 0; seg < Segments; ++seg)
            EXPECT_NEAR(got.segmentRms[static_cast<std::size_t>(seg)], rms[static_cast<std::size_t>(seg)],
                        0.01 * rms[static_cast<std::size_t>(seg)] + 1e-4)
                << "segment " << seg;
    }
}

// Phone speakers give back little below 300 Hz, so the shot and the heartbeat keep a good part of
// their energy between 300 Hz and 4 kHz (at 40 % a phone still plays them within 4 dB of their
// full loudness), and a good part below it, for the boom and the thump on headphones.
TEST(SynthSpectrumTest, TheShotAndTheHeartbeatCarryOnPhoneSpeakers) {
    for (SynthSound sound : {SynthSound::Shot, SynthSound::HeartbeatSlow, SynthSound::HeartbeatFast}) {
        SCOPED_TRACE(ToString(sound));
        const auto clip = Synthesize(sound);
        EXPECT_GE(BandShare(*clip, 300.0, 4000.0), 0.4);
        EXPECT_GE(BandShare(*clip, 0.0, 300.0), 0.3);
    }
}
