/*
 * Drives a SoundEffectTrigger against a real manager and reads back what reached the headless
 * audio backend. A trigger can play its own clip, the sound named by its soundId, or an id handed
 * to the call; the tests settle which one wins, how loud it is and where it is heard. Voices()
 * sorts by starting order, so voices[i] belongs to the i-th Play, counting from zero. The manager
 * has to exist before the first Play that should be heard.
 */
#include "ExpectVec.h"
#include "sound/SoundEffectTrigger.h"
#include "SoundTest.h"

namespace {

using eng::Vec3;
using Strings = std::vector<std::string>;

class SoundEffectTriggerTest : public SoundTest {
protected:
    SoundEffectTrigger* CreateTrigger() {
        eng::GameObject* go = eng::CreateGameObject("Bell");
        go->GetTransform().SetPosition(TriggerPosition);
        return go->AddComponent<SoundEffectTrigger>();
    }
    void CreateManagerWithSounds() {
        // The sounds are filled in while the manager's object is still inactive, so it wakes with
        // both ids present.
        CreateManager([this](SoundEffectManager& m) {
            m.sounds = {Sound("ding", {MakeClip(1.0f, "ding")}), Sound("dong", {MakeClip(1.0f, "dong")})};
        });
    }
    // No component is zero, so a voice left at the origin cannot pass for one placed at the
    // trigger.
    static inline const Vec3 TriggerPosition{3.0f, 1.0f, -4.0f};
};

}  // namespace

TEST_F(SoundEffectTriggerTest, WarnsWithoutAManager) {
    SoundEffectTrigger* trigger = CreateTrigger();
    trigger->soundId = "ding";
    trigger->Play();
    trigger->Play("dong");
    EXPECT_EQ(log.Messages(eng::LogLevel::Warning),
              (Strings{"Cannot play sound effect because no SoundEffectManager exists in the scene.",
                       "Cannot play sound effect because no SoundEffectManager exists in the scene."}));
    // The warning's context is the name of the trigger's game object.
    EXPECT_EQ(log.Entries().back().context, "Bell");
}

TEST_F(SoundEffectTriggerTest, AClipPlaysPlainOrAtTheTriggerAndTakesPrecedenceOverTheId) {
    CreateManagerWithSounds();
    SoundEffectTrigger* trigger = CreateTrigger();
    trigger->soundId = "ding";
    trigger->clip = MakeClip(0.5f, "own");
    trigger->volumeScale = 0.5f;
    trigger->Play();
    trigger->spatialClip = true;
    trigger->Play();
    trigger->spatialClip = false;
    trigger->playAtTransformPosition = true;
    trigger->Play();
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 3u);
    for (const Voice& v : voices) {
        EXPECT_EQ(v.clip, "own");
        EXPECT_FLOAT_EQ(v.gain, 0.5f);
    }
    EXPECT_EQ(voices[0].spatialBlend, 0.0f);
    ExpectVecNear(voices[0].position, SoundEffectManager::Instance()->GetTransform().Position());
    // Voice 1 had only spatialClip set and voice 2 only playAtTransformPosition: either flag alone
    // places the clip at the trigger.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(voices[i].spatialBlend, 1.0f);
        ExpectVecNear(voices[i].position, TriggerPosition);
    }
}

TEST_F(SoundEffectTriggerTest, WithoutAClipItPlaysItsIdOrTheOverride) {
    CreateManagerWithSounds();
    SoundEffectTrigger* trigger = CreateTrigger();
    trigger->soundId = "ding";
    trigger->volumeScale = 0.25f;
    trigger->Play();
    trigger->playAtTransformPosition = true;
    trigger->Play();
    trigger->clip = MakeClip(0.5f, "own");  // an override ignores the clip
    // playAtTransformPosition is still set, so the override is placed at the trigger too.
    trigger->Play("dong");
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, "ding");
    EXPECT_FLOAT_EQ(voices[0].gain, 0.25f);
    EXPECT_EQ(voices[0].spatialBlend, 0.0f);
    EXPECT_EQ(voices[1].clip, "ding");
    ExpectVecNear(voices[1].position, TriggerPosition);
    EXPECT_EQ(voices[1].spatialBlend, 1.0f);
    EXPECT_EQ(voices[2].clip, "dong");
    ExpectVecNear(voices[2].position, TriggerPosition);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}
