// OpenAL output, written to a wave file by OpenAL Soft's file device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "WindowTestSupport.h"
#include "audio/AudioListener.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "backend/OpenAlBackend.h"
#include "core/Engine.h"

namespace {

// OpenAL Soft reads its configuration once per process: ctest points it at a wave file device,
// which every device opened here writes to afresh.
std::string WavePath() {
    const char* path = std::getenv("SHELLGAME_TEST_SOUND");
    return path ? path : "";
}

std::unique_ptr<eng::AudioClip> Tone(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100.0f));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    return eng::AudioClip::Create("Tone", 1, 44100, std::move(samples));
}

// Steps the engine on real time for `seconds`, so the device plays along.
void PlayFor(eng::Engine& engine, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Step(0.01f);
    }
}

double Energy(const std::vector<std::int16_t>& samples, int channel) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) sum += std::abs(samples[i]);
    return sum;
}

TEST(OpenAlSound, ASpatialSourceOnTheListenersLeftIsLouderOnTheLeft) {
    ASSERT_FALSE(WavePath().empty()) << "SHELLGAME_TEST_SOUND names the wave device's file";
    {
        eng::LogCapture log;
        eng::Engine engine;
        std::string error;
        auto backend = eng::OpenAlBackend::Open(error);
        ASSERT_TRUE(backend) << error;
        eng::AudioMixer::Get().SetBackend(std::move(backend));
        eng::CreateGameObject("Listener")->AddComponent<eng::AudioListener>();
        eng::GameObject* speaker = eng::CreateGameObject("Speaker");
        speaker->GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});  // left of a listener facing +z
        auto* source = speaker->AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1.0f;
        source->clip = engine.Adopt(Tone(0.4f));
        source->Play();
        PlayFor(engine, 0.6);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    }
    std::vector<std::int16_t> samples;
    int channels = 0;
    ASSERT_TRUE(LoadWav(WavePath(), samples, channels));
    ASSERT_EQ(channels, 2);
    const double left = Energy(samples, 0), right = Energy(samples, 1);
    EXPECT_GT(left, 1e5);
    EXPECT_GT(left, right * 2.0);
}

TEST(OpenAlSound, PausingHoldsTheVoicesAndResumingPlaysThemOn) {
    eng::Engine engine;
    std::string error;
    auto owned = eng::OpenAlBackend::Open(error);
    ASSERT_TRUE(owned) << error;
    eng::OpenAlBackend* backend = owned.get();
    eng::AudioMixer::Get().SetBackend(std::move(owned));
    auto* source = eng::CreateGameObject("Speaker")->AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->clip = engine.Adopt(Tone(2.0f));
    source->Play();
    EXPECT_EQ(backend->VoiceCount(), 1);
    backend->SetPaused(true);
    EXPECT_TRUE(backend->IsPaused());
    // A voice started while paused waits for the resume too.
    source->PlayOneShot(source->clip.Get());
    EXPECT_EQ(backend->VoiceCount(), 2);
    backend->SetPaused(false);
    EXPECT_FALSE(backend->IsPaused());
    source->Stop();
    EXPECT_EQ(backend->VoiceCount(), 0);
}

}  // namespace
