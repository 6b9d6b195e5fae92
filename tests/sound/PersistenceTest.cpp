/*
 * Registers a small scene that brings its own sound manager and music player, then loads it
 * repeatedly to see which instances survive. With persistence the first pair must stay and keep
 * playing while the newcomers remove themselves; without it the old pair goes with its scene. The
 * tests look both right after a load, when duplicates still exist, and one step later, when they
 * are gone.
 */
#include "sound/BackgroundMusicPlayer.h"
#include "SoundTest.h"

namespace {

using Key = SoundEffectManager::GameEventSound;
using Strings = std::vector<std::string>;

// A table scene with a sound manager, a music player and a prop, as the scene data builds them.
class PersistenceTest : public SoundTest {
protected:
    // The clips are made once, outside the builder, so each rebuild of the scene refers to the
    // same two. The builder runs on every load and counts its runs.
    void RegisterTable(bool persist) {
        eng::AudioClip* theme = MakeClip(10.0f, "Theme");
        eng::AudioClip* tick = MakeClip(0.5f, "tick");
        engine.RegisterScene("Table", [this, theme, tick, persist] {
            ++builds;
            // The fields are written after the component is added to an active object. This relies
            // on the components waking after the builder has returned, because the manager reads
            // its sounds once, on creation.
            auto* manager = eng::CreateGameObject("Sound")->AddComponent<SoundEffectManager>();
            manager->persistAcrossScenes = persist;
            manager->sounds = {Sound("tick", {tick})};
            manager->gameEventBindings = {{Key::GameFlowStarted, "tick", 1.0f}};
            auto* music = eng::CreateGameObject("Music")->AddComponent<BackgroundMusicPlayer>();
            music->musicClip = theme;
            music->persistAcrossScenes = persist;
            eng::CreateGameObject("Table");
        });
    }
    // The step lets the requested load take effect before the caller looks at the scene.
    void Reload() {
        eng::Application::LoadScene("Table");
        Step();
    }
    int CountRoots(const std::string& name) const {
        int count = 0;
        for (eng::GameObject* root : engine.Roots()) count += root->GetName() == name;
        return count;
    }
    int builds = 0;
};

}  // namespace

TEST_F(PersistenceTest, TheManagerAndTheMusicOutliveAReloadThatBringsDuplicates) {
    RegisterTable(true);
    engine.Boot("Table");
    SoundEffectManager* manager = SoundEffectManager::Instance();
    BackgroundMusicPlayer* music = BackgroundMusicPlayer::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(music, nullptr);
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_EQ(VoiceClips(), (Strings{"tick", "Theme"}));
    // Long enough for the 0.5 s tick to end, while the 10 s theme plays on and passes the 1 s
    // mark.
    StepSeconds(1.0f);
    eng::Ref<eng::GameObject> oldTable(engine.FindObject("Table"));

    Reload();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldTable);
    EXPECT_EQ(SoundEffectManager::Instance(), manager);
    EXPECT_EQ(BackgroundMusicPlayer::Instance(), music);
    // The pooled sources must survive together with the manager, or its next sound would find them
    // destroyed.
    EXPECT_EQ(Pool(*manager).size(), 8u);
    // The next run starts: one tick, and the music runs on without a restart, although the
    // duplicates are not gone yet.
    GameEventBus::Publish(GameFlowStartedEvent{});
    SoundEffectManager::Request("tick");
    // The theme comes first because its voice is the old one. One tick is from the event and one
    // from the request; a duplicate that also listened would add more.
    EXPECT_EQ(VoiceClips(), (Strings{"Theme", "tick", "tick"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);  // the duplicate knows no sounds and keeps quiet
    eng::AudioSource* track = music->GetGameObject().GetComponent<eng::AudioSource>();
    // A restart by the new run would have put the track back near 0.
    EXPECT_GT(track->Time(), 1.0f);

    Step();
    EXPECT_EQ(eng::FindAll<SoundEffectManager>(true), std::vector<SoundEffectManager*>{manager});
    EXPECT_EQ(eng::FindAll<BackgroundMusicPlayer>(true), std::vector<BackgroundMusicPlayer*>{music});
    EXPECT_EQ(CountRoots("Sound"), 1);  // the duplicate manager took its object with it
    EXPECT_EQ(CountRoots("Music"), 2);  // the duplicate player left its object
    // Inactive sources are included, so this is the pool of 8 plus the music track. The duplicates
    // must not leave a source behind.
    EXPECT_EQ(eng::FindAll<eng::AudioSource>(true).size(), 8u + 1u);

    Reload();
    EXPECT_EQ(SoundEffectManager::Instance(), manager);
    EXPECT_GT(track->Time(), 1.0f);
    EXPECT_TRUE(track->IsPlaying());
}

TEST_F(PersistenceTest, WithoutPersistenceTheReloadedSceneBringsFreshOnes) {
    RegisterTable(false);
    engine.Boot("Table");
    // References instead of raw pointers, because the test has to ask after the reload whether
    // these objects are gone.
    eng::Ref<SoundEffectManager> first(SoundEffectManager::Instance());
    eng::Ref<BackgroundMusicPlayer> firstMusic(BackgroundMusicPlayer::Instance());
    GameEventBus::Publish(GameFlowStartedEvent{});
    Reload();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstMusic);
    ASSERT_NE(SoundEffectManager::Instance(), nullptr);
    ASSERT_NE(BackgroundMusicPlayer::Instance(), nullptr);
    EXPECT_TRUE(Voices().empty());  // the old music went with its scene
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_EQ(VoiceClips(), (Strings{"tick", "Theme"}));
}

TEST_F(PersistenceTest, ASecondManagerInTheSceneRemovesItsWholeObject) {
    SoundEffectManager* first = CreateManager([this](SoundEffectManager& m) { m.sounds = {Sound("tick", {MakeClip(0.5f, "tick")})}; });
    // Same id but another clip name, so the voice heard below tells which manager answered.
    SoundEffectManager* second = CreateManager([this](SoundEffectManager& m) { m.sounds = {Sound("tick", {MakeClip(0.5f, "tock")})}; }, "Other");
    eng::Ref<eng::GameObject> secondObject(&second->GetGameObject());
    EXPECT_EQ(SoundEffectManager::Instance(), first);
    // The second manager steps back before it fills a pool, so no sources have to be cleaned up
    // after it.
    EXPECT_TRUE(Pool(*second).empty());
    GameEventBus::Publish(SoundEffectRequestedEvent("tick"));
    EXPECT_EQ(VoiceClips(), Strings{"tick"});
    Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SoundEffectManager::Instance(), first);
    eng::Destroy(&first->GetGameObject());
    Step();
    // Destroying the instance clears it.
    EXPECT_EQ(SoundEffectManager::Instance(), nullptr);
}
