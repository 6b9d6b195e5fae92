/*
 * Tests audio sources from clip data down to what the audio backend is told, with no sound device.
 * The fixture builds clips of exact length and silent sources; a test starts them, steps simulated
 * frames, and then asks the source, the mixer's voice count or the headless backend for the
 * result. A source can own several voices at once, one for its clip and one for each one-shot, and
 * it counts as playing while any of them lasts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "audio/AudioListener.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "audio/HeadlessAudioBackend.h"

using namespace eng;

namespace {

class AudioSourceTest : public EngineTest {
protected:
    // A clip of `seconds` at 1 kHz (so lengths are exact).
    AudioClip* MakeClip(float seconds, const char* name = "Clip") {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f), 0.5f);
        return engine.Adopt(AudioClip::Create(name, 1, 1000, std::move(samples)));
    }
    AudioSource* MakeSource(AudioClip* clip) {
        AudioSource* source = CreateGameObject("Speaker")->AddComponent<AudioSource>();
        // Keeps the source silent until a test calls Play, so voice counts start from zero.
        source->playOnAwake = false;
        source->clip = clip;
        return source;
    }
    // Frames until the source stops, counted in seconds of simulated real time.
    float PlayTime(AudioSource* source) {
        // The 30 second limit ends the loop for a source that never stops, so the test fails on
        // the time instead of hanging.
        const double start = engine.GetTime().realTime;
        while (source->IsPlaying() && engine.GetTime().realTime - start < 30.0) Step();
        return static_cast<float>(engine.GetTime().realTime - start);
    }
    // The cast is unchecked and holds only while the mixer runs on the headless backend.
    HeadlessAudioBackend& Backend() { return static_cast<HeadlessAudioBackend&>(AudioMixer::Get().Backend()); }
};

}  // namespace

TEST_F(AudioSourceTest, ClipLengthComesFromFramesAndRate) {
    // 48001 values in two channels make 24000 whole frames, which is 3 seconds at 8000 Hz. The odd
    // value at the end is not counted.
    AudioClip* stereo = engine.Adopt(AudioClip::Create("Stereo", 2, 8000, std::vector<float>(8000 * 2 * 3 + 1)));
    EXPECT_EQ(stereo->SampleCount(), 8000 * 3);
    EXPECT_FLOAT_EQ(stereo->Length(), 3.0f);
    // With no channels there is no frame count to work out, so the clip ends up empty with a
    // length of zero, and a warning says why.
    AudioClip* broken = engine.Adopt(AudioClip::Create("Broken", 0, 44100, std::vector<float>(10)));
    EXPECT_FLOAT_EQ(broken->Length(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio clip 'Broken' has 0 channels at 44100 Hz; it is left empty."));
}

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
    struct Case {
        float pitch;
        float seconds;
    };
    // A 2 s clip: half speed takes 4 s, reversed double speed 1 s, pitch 0 plays unpitched.
    const Case cases[] = {{1.0f, 2.0f}, {0.5f, 4.0f}, {-2.0f, 1.0f}, {2.0f, 1.0f}, {0.0f, 2.0f}};
    AudioClip* clip = MakeClip(2.0f);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(clip->PlayDuration(c.pitch), c.seconds) << c.pitch;
        AudioSource* source = MakeSource(clip);
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        // A stop is only seen at a frame boundary, so the measured time may be off by up to one
        // frame.
        EXPECT_NEAR(PlayTime(source), c.seconds, FrameDelta + 1e-4) << c.pitch;
    }
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeAndReportsItsPosition) {
    AudioSource* source = MakeSource(MakeClip(1.0f));
    Time::SetTimeScale(0.0f);  // paused game time does not pause sound
    source->Play();
    StepSeconds(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4);
    StepSeconds(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStopped) {
    AudioSource* source = MakeSource(MakeClip(1.0f));
    source->loop = true;
    source->Play();
    StepSeconds(2.5f);
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 seconds into a 1 second clip is halfway through the third pass. Half a second remains,
    // which the 0.6 second step below runs past.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3);
    source->loop = false;  // the running pass is its last
    StepSeconds(0.6f);
    EXPECT_FALSE(source->IsPlaying());
    source->loop = true;
    source->Play();
    Step();
    // Stop takes effect at once: the voice is gone without another step.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioMixer::Get().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsAndOneShotsLayerOverTheClip) {
    AudioSource* source = MakeSource(MakeClip(1.0f));
    source->Play();
    StepSeconds(0.5f);
    source->Play();  // from the start again
    EXPECT_EQ(source->Time(), 0.0f);
    source->PlayOneShot(MakeClip(2.0f, "Long"), 0.5f);
    source->PlayOneShot(MakeClip(0.25f, "Short"));
    // The restarted clip, the long one-shot and the short one. The second Play replaced the first
    // voice; otherwise there would be four. After 1.2 seconds only the 2 second one-shot is left,
    // and after 2.2 seconds nothing is.
    EXPECT_EQ(AudioMixer::Get().ActiveVoiceCount(), 3);
    StepSeconds(1.2f);
    EXPECT_TRUE(source->IsPlaying());  // the long one-shot still plays
    EXPECT_EQ(AudioMixer::Get().ActiveVoiceCount(), 1);
    StepSeconds(1.0f);
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(MakeClip(2.0f, "Again"));
    source->Stop();  // ends the one-shots too
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DeactivationStopsAndActivationPlaysOnAwake) {
    AudioSource* source = MakeSource(MakeClip(1.0f));
    source->Play();
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Play on an inactive object is refused with a warning, and it is not remembered for later.
    // The sound that starts on reactivation comes from playOnAwake.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play audio source 'Speaker': it is not active and enabled."));
    source->playOnAwake = true;
    source->GetGameObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    Destroy(&source->GetGameObject());
    Step(2);
    // Asks the mixer, not the source, because the source goes away with its object.
    EXPECT_EQ(AudioMixer::Get().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, TheBackendHearsVolumesPositionsAndTheListener) {
    AudioSource* source = MakeSource(MakeClip(1.0f));
    source->volume = 0.8f;
    source->spatialBlend = 1.0f;
    source->GetTransform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    GameObject* camera = CreateGameObject("Camera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform().SetPosition(Vec3(0.0f, 1.7f, -2.0f));
    source->PlayOneShot(MakeClip(1.0f, "Blip"), 0.5f);
    Step();
    ASSERT_EQ(Backend().Voices().size(), 1u);
    const AudioVoiceParams& p = Backend().Voices().begin()->second.params;
    // The source volume times the one-shot's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(p.gain, 0.4f);
    EXPECT_EQ(p.position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(p.spatialBlend, 1.0f);
    EXPECT_FALSE(p.loop);
    EXPECT_EQ(Backend().Listener().position, Vec3(0.0f, 1.7f, -2.0f));
    // Muting keeps the voice and sets its gain to 0, whereas Stop below removes it from the
    // backend.
    source->mute = true;
    Step();
    EXPECT_EQ(Backend().Voices().begin()->second.params.gain, 0.0f);
    source->Stop();
    EXPECT_TRUE(Backend().Voices().empty());
}

TEST_F(AudioSourceTest, AOneShotAtAPointLivesAsLongAsItsClip) {
    AudioClip* clip = MakeClip(0.5f);
    AudioSource::PlayClipAtPoint(clip, Vec3(4.0f, 0.0f, 1.0f), 0.7f);
    GameObject* shot = engine.FindObject("One shot audio");
    ASSERT_NE(shot, nullptr);
    AudioSource* source = shot->GetComponent<AudioSource>();
    EXPECT_EQ(shot->GetTransform().Position(), Vec3(4.0f, 0.0f, 1.0f));
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_TRUE(source->IsPlaying());
    // The Ref turns false once the object is destroyed, so it can be tested where the raw pointer
    // could not. The clip lasts 0.5 seconds: the object is still there at 0.45 and gone by 0.55.
    Ref<GameObject> alive(shot);
    StepSeconds(0.45f);
    EXPECT_TRUE(alive);
    StepSeconds(0.1f);
    EXPECT_FALSE(alive);
    AudioSource::PlayClipAtPoint(nullptr, Vec3(0.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play a one-shot sound at a point without a clip."));
}
