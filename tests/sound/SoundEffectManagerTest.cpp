/*
 * Exercises the manager directly, from its pool of audio sources to the volume, pitch, duration
 * and cooldown of each play. A play looks up a sound, draws a clip and pitch, takes an idle source
 * or makes a new one, and returns how long it will sound. Finished sources come back to the pool
 * as the engine is stepped, so the tests control reuse by how far they step. Sounds are authored
 * in the configure callback, because later changes to the arrays are not read.
 */
#include <cmath>
#include <set>

#include "ExpectVec.h"
#include "SoundTest.h"
#include "core/Random.h"

namespace {

using eng::AudioSource;
using eng::Vec3;
using Strings = std::vector<std::string>;

class SoundEffectManagerTest : public SoundTest {};

}  // namespace

// --- the pool --------------------------------------------------------------------------------

TEST_F(SoundEffectManagerTest, WarmsEightIdleSourcesFromAHiddenTemplate) {
    const std::size_t objectsBefore = engine.ObjectCount();
    SoundEffectManager* manager = CreateManager();
    // The template adds to the engine's object count but is not part of the scene, which is why
    // the search for sources further down finds 8 and not 9.
    EXPECT_EQ(engine.ObjectCount(), objectsBefore + 1 + 8 + 1);  // the manager, its pool, one template
    EXPECT_EQ(SoundEffectManager::Instance(), manager);
    const std::vector<AudioSource*> pool = Pool(*manager);
    ASSERT_EQ(pool.size(), 8u);
    for (AudioSource* source : pool) {
        EXPECT_EQ(source->GetGameObject().GetName(), "SFX Source Prefab");
        EXPECT_FALSE(source->GetGameObject().ActiveSelf());
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_FALSE(source->loop);
    }
    eng::GameObject* fallback = eng::FindTemplate("SFX Source Prefab");
    ASSERT_NE(fallback, nullptr);  // made once, never in the scene
    EXPECT_EQ(eng::FindAll<AudioSource>(true).size(), 8u);
    // This manager removes itself, and the template found afterwards must still be the first one.
    CreateManager([](SoundEffectManager& m) { m.initialPoolSize = 0; }, "Second");  // removes itself
    EXPECT_EQ(eng::FindTemplate("SFX Source Prefab"), fallback);
}

TEST_F(SoundEffectManagerTest, ClonesTheAuthoredTemplateButNeverLetsItLoopOrPlayOnWaking) {
    eng::GameObject* templateObject = eng::CreateTemplate("Speaker");
    AudioSource* authored = templateObject->AddComponent<AudioSource>();
    // Both flags are set against what a one-shot source needs, so the clones show that they are
    // overridden, while the distance shows that other settings are copied.
    authored->loop = true;
    authored->playOnAwake = true;
    authored->maxDistance = 12.0f;
    SoundEffectManager* manager = CreateManager([&](SoundEffectManager& m) {
        m.sourceTemplate = authored;
        m.initialPoolSize = 3;
    });
    const std::vector<AudioSource*> pool = Pool(*manager);
    ASSERT_EQ(pool.size(), 3u);
    for (AudioSource* source : pool) {
        EXPECT_EQ(source->GetGameObject().GetName(), "Speaker");
        EXPECT_EQ(source->maxDistance, 12.0f);
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
        EXPECT_FALSE(source->GetGameObject().ActiveSelf());
    }
    // With an authored template the fallback is not made at all.
    EXPECT_EQ(eng::FindTemplate("SFX Source Prefab"), nullptr);
}

TEST_F(SoundEffectManagerTest, ABurstGrowsThePoolAndFinishedSourcesComeBackTheNextFrame) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.sounds = {Sound("tick", {MakeClip(0.5f, "tick")})};
    });
    // Eight plays use up the warmed pool and the last three each add a source, as no play is
    // dropped or cuts off another.
    for (int i = 0; i < 11; ++i) manager->Play("tick");
    EXPECT_EQ(Pool(*manager).size(), 11u);
    EXPECT_EQ(ActiveCount(*manager), 11);
    EXPECT_EQ(Voices().size(), 11u);
    // At 0.45 s the 0.5 s clips are still running; the next step reaches 0.55 s, past their end
    // and the frame that collects them.
    StepSeconds(0.45f);
    EXPECT_EQ(ActiveCount(*manager), 11);  // still playing
    StepSeconds(0.1f);
    EXPECT_EQ(ActiveCount(*manager), 0);
    // A returned source lets go of its clip.
    for (AudioSource* source : Pool(*manager)) EXPECT_FALSE(source->clip);
    for (int i = 0; i < 11; ++i) manager->Play("tick");
    EXPECT_EQ(Pool(*manager).size(), 11u);  // the grown pool is reused
    EXPECT_EQ(ActiveCount(*manager), 11);
}

TEST_F(SoundEffectManagerTest, RecyclingDropsSourcesThatWereDestroyed) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.initialPoolSize = 2;
        m.sounds = {Sound("tick", {MakeClip(0.5f)})};
    });
    manager->Play("tick");
    manager->Play("tick");
    // Destroys a source in the middle of playing. The pool must forget it at the next step and not
    // hand it out again.
    eng::Destroy(&Pool(*manager)[0]->GetGameObject());
    Step();
    ASSERT_EQ(Pool(*manager).size(), 1u);
    // The surviving source finishes its clip here and becomes idle, so of the next two plays one
    // reuses it and one adds a source.
    StepSeconds(0.5f);
    manager->Play("tick");
    manager->Play("tick");  // one idle source left, so one new one
    EXPECT_EQ(Pool(*manager).size(), 2u);
    EXPECT_EQ(Voices().size(), 2u);
}

TEST_F(SoundEffectManagerTest, AnIdleSourceDestroyedFromOutsideIsPassedOver) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.initialPoolSize = 2;
        m.sounds = {Sound("tick", {MakeClip(0.5f)})};
    });
    // This time the source is idle, so nothing is playing that would draw attention to its loss.
    // The first play must pass over it when it looks for a free source.
    eng::Destroy(&Pool(*manager)[0]->GetGameObject());
    Step();
    manager->Play("tick");
    manager->Play("tick");
    EXPECT_EQ(Pool(*manager).size(), 2u);
    EXPECT_EQ(Voices().size(), 2u);
}

TEST_F(SoundEffectManagerTest, StopAllActiveSoundsSilencesAndReturnsEverySourceAtOnce) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.initialPoolSize = 2;
        m.sounds = {Sound("long", {MakeClip(5.0f)})};
    });
    manager->Play("long");
    manager->Play("long");
    // The pool starts with two sources, so this third sound grows it to three. It also puts a clip
    // without an id among the sounds to be stopped.
    manager->PlayClip(MakeClip(3.0f));
    ASSERT_EQ(Voices().size(), 3u);
    manager->StopAllActiveSounds();
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(ActiveCount(*manager), 0);
    for (AudioSource* source : Pool(*manager)) EXPECT_FALSE(source->clip);
    // No step lies between stopping and playing. The three sources must be free at once, or the
    // pool would grow beyond three.
    manager->Play("long");
    manager->Play("long");
    manager->Play("long");
    EXPECT_EQ(Pool(*manager).size(), 3u);
    EXPECT_EQ(Voices().size(), 3u);
}

// --- volume, place and pitch -----------------------------------------------------------------

TEST_F(SoundEffectManagerTest, ClipsPlayAtTheirScaleTimesMasterVolume) {
    SoundEffectManager* manager = CreateManager();
    manager->GetTransform().SetPosition(Vec3(0.0f, 3.0f, 0.0f));
    // With a master volume of 0.8, the scales below give 0.5 * 0.8 = 0.4, 1 * 0.8 = 0.8 after
    // clamping, and 0.25 * 0.8 = 0.2.
    manager->SetMasterVolume(0.8f);
    eng::AudioClip* clip = MakeClip(1.0f);
    manager->PlayClip(clip, 0.5f);
    manager->PlayClip(clip, 2.0f);
    manager->PlayClipAtPosition(clip, Vec3(1.0f, 0.0f, -1.0f), 0.25f);
    manager->PlayClip(clip, 0.0f);   // silent: not played
    manager->PlayClip(nullptr);      // nothing to play
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.4f);
    EXPECT_EQ(voices[0].pitch, 1.0f);
    EXPECT_EQ(voices[0].spatialBlend, 0.0f);
    ExpectVecNear(voices[0].position, Vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(voices[1].gain, 0.8f);  // the scale is clamped to 1
    EXPECT_FLOAT_EQ(voices[2].gain, 0.2f);
    EXPECT_EQ(voices[2].spatialBlend, 1.0f);
    ExpectVecNear(voices[2].position, Vec3(1.0f, 0.0f, -1.0f));
    // The silent and the null clip must not occupy a source either.
    EXPECT_EQ(ActiveCount(*manager), 3);
}

TEST_F(SoundEffectManagerTest, MasterVolumeStaysWithinZeroAndOne) {
    SoundEffectManager* manager = CreateManager();
    manager->SetMasterVolume(1.5f);
    EXPECT_EQ(manager->MasterVolume(), 1.0f);
    manager->SetMasterVolume(-0.5f);
    EXPECT_EQ(manager->MasterVolume(), 0.0f);
}

TEST_F(SoundEffectManagerTest, SoundsByIdScaleTheirVolumeAndGoSpatialWithAPosition) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.masterVolume = 0.5f;
        SoundEffectManager::SoundEffect flat = Sound("flat", {MakeClip(1.0f, "flat")});
        flat.volume = 0.6f;
        SoundEffectManager::SoundEffect placed = Sound("placed", {MakeClip(1.0f, "placed")});
        placed.spatial = true;
        m.sounds = {flat, placed};
    });
    manager->Play("flat", 0.5f);
    manager->Play("flat", 4.0f);
    manager->PlayAtPosition("flat", Vec3(2.0f, 0.0f, 0.0f));
    // Played without a position, but its own spatial setting still applies.
    manager->Play("placed");
    manager->Play("placed", Vec3(0.0f, 0.0f, 9.0f), 1.0f);
    const std::vector<Voice> voices = Voices();
    ASSERT_EQ(voices.size(), 5u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.6f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(voices[1].gain, 1.0f * 0.5f);  // 0.6 * 4 is clamped to 1
    EXPECT_EQ(voices[1].spatialBlend, 0.0f);
    EXPECT_EQ(voices[2].spatialBlend, 1.0f);  // a position makes a plain sound spatial
    ExpectVecNear(voices[2].position, Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(voices[3].spatialBlend, 1.0f);  // spatial at the manager
    ExpectVecNear(voices[3].position, manager->GetTransform().Position());
    ExpectVecNear(voices[4].position, Vec3(0.0f, 0.0f, 9.0f));
}

TEST_F(SoundEffectManagerTest, PitchAndClipAreDrawnFromTheGameRandomInThatOrder) {
    std::vector<eng::AudioClip*> clips = {MakeClip(1.0f, "a"), MakeClip(1.0f, "b"), MakeClip(1.0f, "c")};
    SoundEffectManager* manager = CreateManager([&](SoundEffectManager& m) {
        SoundEffectManager::SoundEffect sound = Sound("step", clips);
        sound.pitchRange = {1.2f, 0.8f};  // bounds in either order
        m.sounds = {sound};
    });
    eng::GameRandom().Seed(42);
    // A second generator with the same seed predicts each draw. It stays in step only if the
    // manager makes exactly these draws in this order.
    eng::Random expected(42);
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        // The clip index is drawn before the pitch. The upper bound is exclusive for integers, so
        // the index runs from 0 to 2.
        const int index = expected.Range(0, 3);
        // The authored bounds are given as 1.2 and 0.8, so the manager has to put them in
        // ascending order before it draws.
        const float pitch = expected.Range(0.8f, 1.2f);
        const float duration = manager->PlayAndGetDuration("step");
        const Voice v = Voices().back();
        EXPECT_EQ(v.clip, clips[static_cast<std::size_t>(index)]->GetName());
        EXPECT_FLOAT_EQ(v.pitch, pitch);
        // A lower pitch plays longer: the 1 s clip lasts 1.25 s at 0.8 and about 0.83 s at 1.2.
        EXPECT_FLOAT_EQ(duration, 1.0f / pitch);
        EXPECT_GE(v.pitch, 0.8f);
        EXPECT_LE(v.pitch, 1.2f);
        heard.insert(v.clip);
        manager->StopAllActiveSounds();
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SoundEffectManagerTest, AOneClipSoundWithANarrowRangeDrawsNothing) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        SoundEffectManager::SoundEffect sound = Sound("tone", {MakeClip(1.0f)});
        // The bounds are different floats, but so close that the range counts as a single pitch
        // and its first bound is used as it is.
        sound.pitchRange = {0.9f, 0.9f + 1e-7f};
        m.sounds = {sound};
    });
    eng::GameRandom().Seed(7);
    manager->Play("tone");
    EXPECT_EQ(Voices().back().pitch, 0.9f);
    // The next number equals the first one of a fresh generator with the same seed, so the play
    // has used none. A needless draw would shift later results of the shared generator.
    EXPECT_EQ(eng::GameRandom().NextUInt(), eng::Random(7).NextUInt());
}

// --- durations, cooldowns and failures -------------------------------------------------------

TEST_F(SoundEffectManagerTest, TheDurationIsTheClipLengthOverTheAbsolutePitch) {
    struct Case {
        float pitch;
        float seconds;
    };
    // For the 2 s clip, pitch 0.5 gives 2 / 0.5 = 4 s, and -2 counts as 2 and gives 1 s. Pitch 0
    // cannot be divided by, so the plain length of 2 s is reported.
    const Case cases[] = {{1.0f, 2.0f}, {0.5f, 4.0f}, {-2.0f, 1.0f}, {2.0f, 1.0f}, {0.0f, 2.0f}};
    eng::AudioClip* clip = MakeClip(2.0f);
    SoundEffectManager* manager = CreateManager([&](SoundEffectManager& m) {
        for (const Case& c : cases) {
            SoundEffectManager::SoundEffect sound = Sound("pitch " + std::to_string(c.pitch), {clip});
            // Equal bounds leave no room for a random pitch.
            sound.pitchRange = {c.pitch, c.pitch};
            m.sounds.push_back(sound);
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("pitch " + std::to_string(c.pitch)), c.seconds);
        // The absolute value serves only the duration; the source gets the pitch as authored,
        // negative or zero.
        EXPECT_EQ(Voices().back().pitch, c.pitch);
    }
}

TEST_F(SoundEffectManagerTest, NothingPlayedReportsZeroSeconds) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        eng::AudioClip* doomed = MakeClip(1.0f);
        SoundEffectManager::SoundEffect gone = Sound("gone", {doomed});
        gone.cooldown = 10.0f;
        m.sounds = {Sound("empty", {}), gone, Sound(" ", {MakeClip(1.0f)})};
        // The clip takes effect as destroyed with the step below, so the manager is set up with a
        // sound whose clip then disappears.
        eng::Destroy(doomed);
    });
    Step();
    EXPECT_EQ(manager->PlayAndGetDuration(""), 0.0f);
    EXPECT_EQ(manager->PlayAndGetDuration("   "), 0.0f);
    EXPECT_EQ(manager->PlayAndGetDuration("empty"), 0.0f);
    EXPECT_EQ(manager->PlayAndGetDuration("gone"), 0.0f);
    // A blank id and a known sound without a usable clip are passed over quietly. Only an id that
    // is unknown gives a warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    EXPECT_EQ(manager->PlayAndGetDuration("knock"), 0.0f);
    EXPECT_EQ(manager->PlayAndGetDuration("knock", 0.5f), 0.0f);
    // Two failed plays give two warnings; a repeated one is not suppressed.
    EXPECT_EQ(log.Messages(eng::LogLevel::Warning),
              (Strings{"SoundEffectManager has no sound with id 'knock'.", "SoundEffectManager has no sound with id 'knock'."}));
    EXPECT_EQ(log.Entries().back().context, "SoundEffectManager");
    EXPECT_TRUE(Voices().empty());
}

TEST_F(SoundEffectManagerTest, ALaterSoundWithTheSameIdWins) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        m.sounds = {Sound("door", {MakeClip(1.0f, "old")}), Sound("door", {MakeClip(3.0f, "new")})};
    });
    EXPECT_EQ(manager->PlayAndGetDuration("door"), 3.0f);
    EXPECT_EQ(VoiceClips(), Strings{"new"});
}

TEST_F(SoundEffectManagerTest, AuthoredArraysAreReadOnceOnCreation) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) { m.sounds = {Sound("a", {MakeClip(1.0f)})}; });
    // Neither the added sound nor the lowered volume may have an effect, as the manager works from
    // what it read on creation.
    manager->sounds.push_back(Sound("b", {MakeClip(1.0f)}));
    manager->sounds.front().volume = 0.1f;
    EXPECT_EQ(manager->PlayAndGetDuration("b"), 0.0f);
    manager->Play("a");
    EXPECT_FLOAT_EQ(Voices().back().gain, 1.0f);
}

TEST_F(SoundEffectManagerTest, ACooldownRunsOnRealTimeFromTheFirstPlay) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        // Two sounds with the same cooldown, so the second check starts with one that has never
        // been played and is not affected by the first.
        for (const char* id : {"running", "paused"}) {
            SoundEffectManager::SoundEffect sound = Sound(id, {MakeClip(0.2f)});
            sound.cooldown = 0.5f;
            m.sounds.push_back(sound);
        }
        m.sounds.push_back(Sound("free", {MakeClip(0.2f)}));
    });
    // Plays at 0 s, is refused at 0.25 s and plays again at 0.5 s. The refused attempt must not
    // restart the cooldown, or the play at 0.5 s would fail too. The sound without a cooldown
    // plays twice in the same instant.
    auto check = [&](const std::string& id) {
        SCOPED_TRACE(id);
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration(id), 0.2f);
        StepSeconds(0.25f);
        EXPECT_EQ(manager->PlayAndGetDuration(id), 0.0f);
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("free"), 0.2f);
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("free"), 0.2f);
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(manager->PlayAndGetDuration(id), 0.2f);
        EXPECT_EQ(manager->PlayAndGetDuration(id), 0.0f);
    };
    // Real time is still 0: a sound never played is not cooling down.
    check("running");
    // Game time stands still from here on while real time goes on with each step, so the cooldown
    // passes only if it is measured in real time.
    eng::Time::SetTimeScale(0.0f);
    const double gameTime = eng::Time::Now();
    check("paused");
    EXPECT_EQ(eng::Time::Now(), gameTime);
}

TEST_F(SoundEffectManagerTest, SilencedSoundsStillReportTheirLengthAndStartTheirCooldown) {
    SoundEffectManager* manager = CreateManager([this](SoundEffectManager& m) {
        // A muted play takes no source but otherwise counts as played, so a caller that waits for
        // the returned duration keeps the same timing with the sound off.
        m.masterVolume = 0.0f;
        SoundEffectManager::SoundEffect sound = Sound("shot", {MakeClip(1.5f)});
        sound.cooldown = 1.0f;
        SoundEffectManager::SoundEffect hush = Sound("hush", {MakeClip(0.5f)});
        hush.volume = 0.0f;
        m.sounds = {sound, hush};
    });
    EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("shot"), 1.5f);
    EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("hush"), 0.5f);
    EXPECT_TRUE(Voices().empty());
    EXPECT_EQ(ActiveCount(*manager), 0);
    manager->SetMasterVolume(1.0f);
    EXPECT_EQ(manager->PlayAndGetDuration("shot"), 0.0f);  // cooling down since the silent play
    // The scale multiplies the sound's own volume of 0, so it stays silent at full master volume,
    // too.
    EXPECT_FLOAT_EQ(manager->PlayAndGetDuration("hush", 1.0f), 0.5f);
    EXPECT_TRUE(Voices().empty());
}
