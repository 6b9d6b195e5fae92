/*
 * Configures a manager and a music player with the game's real sound content and checks it against
 * what the rest of the game expects of it. The ids that other components use must play, the
 * bindings must refer to existing sounds, and the cooldown of the typing sound must fit the speed
 * of the dialogue. Most checks go through the duration that a play returns or through the number
 * of voices the audio backend has started.
 */
#include <set>

#include "dialogue/DialogueUIController.h"
#include "sound/BackgroundMusicPlayer.h"
#include "ui/Text.h"
#include "sound/GameSoundContent.h"
#include "SoundTest.h"

namespace {

namespace Ids = GameSoundContent;
using eng::SynthSound;

class GameSoundContentTest : public SoundTest {
protected:
    GameSoundContentTest() {
        manager = CreateManager([](SoundEffectManager& m) { GameSoundContent::ConfigureSoundEffects(m); });
    }
    SoundEffectManager* manager = nullptr;
};

}  // namespace

TEST_F(GameSoundContentTest, EverySoundOtherComponentsNamePlaysItsWholeClip) {
    struct Case {
        const char* id;
        SynthSound clip;
    };
    // The next level, the enemy's drag and the heartbeat are waited for: pitch 1, full length.
    const Case cases[] = {
        {Ids::KnockDoorSoundId, SynthSound::Knock},         {Ids::WalkSoundId, SynthSound::Walk},
        {Ids::SitDownSoundId, SynthSound::SitDown},         {Ids::DeathDragSoundId, SynthSound::BodyDrag},
        {Ids::SlowHeartbeatSoundId, SynthSound::HeartbeatSlow}, {Ids::FastHeartbeatSoundId, SynthSound::HeartbeatFast},
        {Ids::HangUpSoundId, SynthSound::HangUp},           {Ids::RewardCompletionSoundId, SynthSound::RewardChime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The returned duration is the clip length divided by the pitch, so equality fails as soon
        // as one of these sounds gets a pitch other than 1 or is held back by a cooldown.
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration(c.id), GameSoundContent::Clip(c.clip)->Length());
        EXPECT_EQ(Voices().back().clip, ToString(c.clip));
    }
    // The table above uses the constants and would follow a changed spelling; here the text itself
    // is fixed.
    EXPECT_STREQ(Ids::SlowHeartbeatSoundId, "HeartBeatSlow");
    EXPECT_STREQ(Ids::FastHeartbeatSoundId, "HeartBeatFast");
    for (const char* id : {Ids::DialogueCharacterSoundId, Ids::ButtonClickSoundId, Ids::HoverSoundId})
        EXPECT_GT(manager->PlayAndGetDuration(id), 0.0f) << id;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(GameSoundContentTest, EveryBindingNamesASoundOfTheCatalogue) {
    std::set<std::string> ids;
    for (const SoundEffectManager::SoundEffect& sound : manager->sounds) {
        // The insertion reports false for an id seen before. The manager accepts duplicates and
        // lets the later one win, so a repeated id would silently hide a sound.
        EXPECT_TRUE(ids.insert(sound.id).second) << "twice: " << sound.id;
        ASSERT_EQ(sound.clips.size(), 1u);
        EXPECT_GT(sound.clips.front()->SampleCount(), 0) << sound.id;
        EXPECT_GT(sound.volume, 0.0f);
        EXPECT_LE(sound.volume, 1.0f);
    }
    // Without this the loop below would pass on an empty list.
    EXPECT_FALSE(manager->gameEventBindings.empty());
    for (const SoundEffectManager::GameEventSoundBinding& binding : manager->gameEventBindings)
        EXPECT_TRUE(ids.count(binding.soundId)) << binding.soundId;
}

TEST_F(GameSoundContentTest, ShotsBangOrClickAndTypingIsThinnedOut) {
    GameEventBus::Publish(ShotGunFiredEvent(ShotGunShellKind::Electric));
    GameEventBus::Publish(ShotGunFiredEvent(ShotGunShellKind::Healing));
    EXPECT_EQ(VoiceClips(), (std::vector<std::string>{"Shot", "BlankClick"}));
    // The backend's count includes the two shots, so the typing is measured as a difference.
    const int started = Backend().StartedVoiceCount();
    // With frames of 1/60 s, requests come every 0.017 s and every second one is accepted, so the
    // cooldown must be longer than one frame and no longer than two.
    for (int character = 0; character < 6; ++character) {
        GameEventBus::Publish(SoundEffectRequestedEvent(Ids::DialogueCharacterSoundId));
        Step();  // one request a frame, faster than any typing
    }
    EXPECT_EQ(Backend().StartedVoiceCount() - started, 3);  // of six in 0.083 s: at 0, 0.033 and 0.067 s
}

TEST_F(GameSoundContentTest, EveryCharacterTheDialogueTypesSoundsAtAnyFrameRate) {
    eng::GameObject* box = eng::CreateGameObject("Dialogue");
    box->SetActive(false);
    auto* dialogue = box->AddComponent<DialogueUIController>();
    dialogue->bodyText = eng::CreateGameObject("Body", &box->GetTransform())->AddComponent<eng::Text>();
    dialogue->characterSoundId = Ids::DialogueCharacterSoundId;
    box->SetActive(true);
    ASSERT_FLOAT_EQ(dialogue->charactersPerSecond, 35.0f);
    const std::string line = "一二三四五六七八九十，好 吗";  // 13 visible characters, one space
    for (float framesPerSecond : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(framesPerSecond);
        const int started = Backend().StartedVoiceCount();
        dialogue->PlayLine("Phone", line);
        while (!dialogue->IsLineFullyRevealed()) engine.Step(1.0f / framesPerSecond);
        EXPECT_EQ(Backend().StartedVoiceCount() - started, 13);
        dialogue->Hide();
        // Lets the cooldown of the last character run out, so the first one at the next frame rate
        // is not swallowed.
        engine.Step(0.1f);
    }
}

TEST_F(GameSoundContentTest, TheMusicIsTheSynthesizedLoopAndClipsAreMadeOncePerEngine) {
    eng::GameObject* go = eng::CreateGameObject("Music");
    go->SetActive(false);
    auto* player = go->AddComponent<BackgroundMusicPlayer>();
    GameSoundContent::ConfigureBackgroundMusic(*player);
    go->SetActive(true);
    ASSERT_TRUE(player->musicClip);
    EXPECT_EQ(player->musicClip->GetName(), "MusicLoop");
    // The same pointer, not just an equal clip: asking again for a sound returns the one already
    // made.
    EXPECT_EQ(player->musicClip.Get(), GameSoundContent::Clip(SynthSound::MusicLoop));
    player->Play();
    StepSeconds(17.0f);
    EXPECT_TRUE(go->GetComponent<eng::AudioSource>()->IsPlaying());
}
